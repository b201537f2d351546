// What one frame gets from the window layer and hands back to it: the frame's input events,
// the window's size and pointer state, and the window commands and repaint requests made
// during the frame. The window layer applies the requests after the frame is drawn; the
// rest of the program never calls the window system directly, so the frame's logic can be
// run and tested without a window.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/platform/input_event.h"

struct ImDrawList;

namespace bw {

// Where an input method shows what it composes: the caret's rectangle, window points.
struct TextInputSpot {
    float x = 0, y = 0, w = 0, h = 0;
    bool operator==(const TextInputSpot&) const = default;
};

struct WindowRequests {
    std::optional<std::string> title;
    std::optional<bool> full_screen;
    bool minimise = false;
    bool restore = false;       // bring a minimised window back and raise it
    bool cancel_close = false;  // keep the window open despite this frame's close request
    bool close = false;         // end the program after this frame
    bool crosshair_cursor = false;  // the pointer shows a crosshair where Dear ImGui would show its arrow
    std::optional<TextInputSpot> text_input_spot;  // the caret of the text being typed on the canvas
};

// What moves by itself over the finished frame (the marching ants), covering the same pixels
// each time it is drawn. The window layer calls `draw` to add it in window points over the
// frame and, every `interval` seconds until the next frame of the interface, again over the
// frame the window's back buffer still holds, so that a repaint in which only the overlay
// moves costs no frame of the interface. Where the back buffer's content is not known to be
// the last frame, whole frames come instead.
struct LiveOverlay {
    std::function<void(ImDrawList& list)> draw;
    double interval = 0;
};

struct FrameContext {
    // The frame time: seconds since the program started, taken once by the frame's first
    // step; every status text of the frame is stamped with it.
    double time = 0;
    std::vector<InputEvent> events;  // in arrival order
    uint32_t buttons_down = 0;       // PointerButton bits held during this frame
    float inner_width = 0, inner_height = 0;  // the window's inner size in points
    bool minimised = false;
    bool full_screen = false;  // the window is in full-screen mode now
    // Dear ImGui's keyboard wishes as of the previous frame: a text field is being edited,
    // or a widget wants the keys (the steps before the interface leave such keys alone).
    bool text_field_focused = false;
    bool ui_wants_keyboard = false;
    WindowRequests requests;
    // Seconds until the next frame is wanted even without input; infinity: not wanted.
    double repaint_in = std::numeric_limits<double>::infinity();

    // Set during the frame to show an overlay over it; each frame sets it anew or not.
    std::optional<LiveOverlay> live_overlay;
    void request_repaint() { repaint_in = 0; }
    void request_repaint_after(double seconds) { repaint_in = std::min(repaint_in, std::max(seconds, 0.0)); }

    bool close_requested() const {
        for (const InputEvent& e : events)
            if (e.kind == InputEvent::Kind::CloseRequest) return true;
        return false;
    }
    bool any_button_down() const { return buttons_down != 0; }
};

}  // namespace bw
