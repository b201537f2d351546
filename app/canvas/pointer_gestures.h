// Turns one frame's pointer events into the canvas's gestures: drag start (at the press
// position), drag, drag stop, click and double click of the primary button, the middle
// button's pan, and the wheel. Only presses that land on the canvas while it is hovered
// count; a drag that starts elsewhere never reaches it. Works on the program's own event
// list, so a press and release within one frame is never lost, and runs without a window.
#pragma once

#include <optional>
#include <span>

#include "app/state/app_state.h"
#include "app/state/canvas_state.h"
#include "app/platform/input_event.h"

namespace bw {

// Movement (window points) that turns a press into a drag, as the toolkit's own widgets use.
inline constexpr float kDragThreshold = 6.0f;
// A press held longer than this without moving is a drag, not a click, when released.
inline constexpr double kMaxClickSeconds = 0.8;

struct PointerFrameInput {
    std::span<const InputEvent> events;  // the frame's events in order (consumed ones skipped)
    ScreenRect canvas;                    // the canvas rectangle
    bool hovered = false;                 // no window, popup or active widget covers the pointer
    double time = 0;                      // frame time
    Mods mods;                            // modifiers held in this frame
};

// The gestures of one frame, in the order the canvas handles them.
struct PointerFrame {
    std::optional<PointF> pointer;  // last known pointer position (window points)
    bool hovered = false;
    Mods mods;
    bool drag_started = false;
    PointF press;               // where the dragged or clicked press went down
    bool dragging = false;      // the primary drag is on in this frame (start and stop frames included)
    bool drag_stopped = false;
    bool clicked = false;       // press and release without a drag
    bool double_clicked = false;  // the click was the second of a double click
    PointF middle_delta;        // middle-button drag movement of the frame
    PointF scroll;              // wheel, in window points (Shift turns vertical into horizontal)
    float alt_wheel = 0;        // vertical wheel in points while Alt is held (zoom)
    std::optional<float> pressure;  // the last pen force of the frame, if any event had one

    bool pointer_known() const { return pointer.has_value(); }
};

// Reads the frame's events into gestures and updates the tracker kept between frames.
PointerFrame track_pointer(PointerTracker& tracker, const PointerFrameInput& in);

}  // namespace bw
