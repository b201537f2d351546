// The program's one window with its OpenGL context and the Dear ImGui frame around it.
// The only part of the program that talks to SDL directly; the rest calls this interface.
#pragma once

#include <functional>
#include <string>

namespace bw::platform {

struct WindowOptions {
    std::string title = "Brushwright";
    int width = 1100, height = 520;          // inner size
    int min_width = 640, min_height = 400;
};

// Opens the window and runs the frame loop until the window is closed. `frame` draws one
// frame with Dear ImGui; the loop sleeps on events while nothing asks for a repaint.
// Returns the process exit code.
int run_window(const WindowOptions& options, const std::function<void()>& frame);

}  // namespace bw::platform
