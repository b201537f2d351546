// The program's one main window with its OpenGL context and the Dear ImGui frame around it.
// The window layer collects each frame's events, hands them to the program's frame steps,
// gives what is left to Dear ImGui, draws, and then carries out the window requests the
// frame made. It sleeps on events while nothing asks for a repaint.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/platform/frame_context.h"
#include "core/base/result.h"

namespace bw::platform {

struct WindowIcon {
    std::vector<uint8_t> rgba;  // straight alpha, rows top to bottom
    uint32_t width = 0, height = 0;
};

struct WindowOptions {
    std::string title = "Brushwright";
    int width = 1100, height = 520;  // inner size in points
    int min_width = 640, min_height = 400;
    std::optional<WindowIcon> icon;
    bool accept_drops = true;
};

// The long-lived object the window layer drives, once per frame and in this order:
// `pre_frame`, `injected_event` (its event, if any, joins the frame's list), `before_ui`
// (may mark events consumed), then Dear ImGui's frame with `ui` inside it.
class FrameHandler {
public:
    virtual ~FrameHandler() = default;
    virtual void pre_frame(FrameContext&) {}
    virtual std::optional<InputEvent> injected_event() { return std::nullopt; }
    virtual void before_ui(FrameContext& fx) = 0;
    virtual void ui(FrameContext& fx) = 0;
};

// Called once after the window, its OpenGL context and the Dear ImGui context exist and
// before the first frame; fonts and style set here are in effect from the first frame.
using CreateHandler = std::function<std::unique_ptr<FrameHandler>()>;

// A rectangle of the desktop in points.
struct ScreenArea {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ScreenArea&) const = default;
};

// The window manager's frame around the inner area, in points.
struct FrameBorders {
    int top = 0, left = 0, bottom = 0, right = 0;
};

// The inner rectangle a window of `width` × `height` opens at in the work area `area` with
// the frame `borders` around it: the size is kept where window and frame fit and cut to the
// area where they do not, and the framed window is centred in the area (left and top edges
// inside it). An empty area leaves the size as it is.
ScreenArea fit_window_to_area(int width, int height, const ScreenArea& area, const FrameBorders& borders);

// Opens the window and runs the frame loop until a close request is not cancelled or a
// frame asks to close. Fails when SDL, the window or the OpenGL context cannot be created.
Status run_window(const WindowOptions& options, const CreateHandler& create);

// Asks for a frame soon; callable from any thread (workers use it to deliver results).
void wake_ui();

}  // namespace bw::platform
