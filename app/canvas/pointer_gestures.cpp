/*
 * Replays a frame's events in order against a tracker that outlives the frame and writes what
 * happened into a fresh PointerFrame. Moves, presses and releases first go through moved_to, which
 * updates the last position and may turn a held press into a drag; only then do the buttons change
 * state. release_primary settles whether a press ended as a drag or a click. As the press lives in
 * the tracker, a drag can span many frames.
 */
#include "app/canvas/pointer_gestures.h"

#include <cmath>

#include "app/canvas/canvas_view.h"

namespace bw {
namespace {

// Half-open: the left and top edges belong to the rectangle, the right and bottom ones do not.
bool inside(const ScreenRect& r, PointF p) { return p.x >= r.min.x && p.y >= r.min.y && p.x < r.max.x && p.y < r.max.y; }

float distance(PointF a, PointF b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The primary press ends: a drag stops, or the press was a click.
void release_primary(PointerTracker& t, PointerFrame& out, double time) {
    // A release whose press was not accepted, such as one outside the canvas, produces no gesture.
    if (!t.primary_down) return;
    out.press = t.press;
    if (t.dragging) {
        out.drag_stopped = true;
        // Set here because the tracker's flag is cleared below, before track_pointer copies it to
        // the frame.
        out.dragging = true;
    } else if (time - t.press_time > kMaxClickSeconds) {
        // Held still for long: the user meant to drag, however short the drag is.
        out.drag_started = out.dragging = out.drag_stopped = true;
    } else {
        out.clicked = true;
        out.double_clicked = t.double_press;
    }
    t.primary_down = t.dragging = t.double_press = false;
}

void moved_to(PointerTracker& t, PointerFrame& out, PointF p) {
    // Without an earlier position there is nothing to measure from, so the first one adds no pan.
    if (t.middle_down && t.last) {
        out.middle_delta.x += p.x - t.last->x;
        out.middle_delta.y += p.y - t.last->y;
    }
    t.last = p;
    // Measured from the press, not from the last position, so slow movement adds up. An offset of
    // (3, 4) is 5 points and stays a press; (6, 0) starts the drag.
    if (t.primary_down && !t.dragging && distance(p, t.press) >= kDragThreshold) {
        t.dragging = true;
        out.drag_started = true;
        out.press = t.press;
    }
}

}  // namespace

PointerFrame track_pointer(PointerTracker& t, const PointerFrameInput& in) {
    using K = InputEvent::Kind;
    PointerFrame out;
    out.hovered = in.hovered;
    out.mods = in.mods;
    for (const InputEvent& e : in.events) {
        if (e.consumed) continue;
        const PointF p{e.x, e.y};
        if (e.force && (e.kind == K::PointerMove || e.kind == K::PointerDown || e.kind == K::PointerUp))
            out.pressure = *e.force;
        switch (e.kind) {
            case K::PointerMove: moved_to(t, out, p); break;
            case K::PointerDown:
                moved_to(t, out, p);
                if (!in.hovered || !inside(in.canvas, p)) break;
                if (e.button == kButtonPrimary) {
                    release_primary(t, out, in.time);  // a release we never saw
                    t.primary_down = true;
                    t.dragging = false;
                    t.double_press = e.clicks >= 2;
                    t.press = p;
                    t.press_time = in.time;
                } else if (e.button == kButtonMiddle) {
                    t.middle_down = true;
                }
                break;
            case K::PointerUp:
                // The way to the release point counts before the button goes up: a press at (0, 0)
                // released at (10, 0) with no move between is a drag, not a click.
                moved_to(t, out, p);
                if (e.button == kButtonPrimary)
                    release_primary(t, out, in.time);
                else if (e.button == kButtonMiddle)
                    t.middle_down = false;
                break;
            case K::FocusLost:
                // Buttons released while another window has the focus never come back to us.
                release_primary(t, out, in.time);
                t.middle_down = false;
                break;
            case K::Wheel:
                if (in.mods.alt) {
                    out.alt_wheel += e.wheel_y * kPointsPerWheelNotch;
                } else if (in.mods.shift) {
                    out.scroll.x += (e.wheel_y - e.wheel_x) * kPointsPerWheelNotch;
                } else {
                    out.scroll.x -= e.wheel_x * kPointsPerWheelNotch;
                    out.scroll.y += e.wheel_y * kPointsPerWheelNotch;
                }
                break;
            default: break;
        }
    }
    if (t.dragging) out.dragging = true;
    // After a stop, release_primary has already stored the press; a new press in the same frame
    // may have replaced the tracker's.
    if (out.dragging && !out.drag_stopped) out.press = t.press;
    out.pointer = t.last;
    return out;
}

}  // namespace bw
