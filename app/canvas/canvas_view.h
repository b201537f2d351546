// The canvas view: how page pixels map to window points, fitting the page into the canvas,
// and the zoom and pan that the wheel and the middle button make. Pure arithmetic on the
// view fields of `AppState`; painting is canvas_ui's.
#pragma once

#include <cstdint>

#include "app/state/app_state.h"

namespace bw {

inline constexpr float kMinZoom = 0.02f;
inline constexpr float kMaxZoom = 32.0f;
inline constexpr float kMinFitZoom = 0.01f;
// Window points a wheel notch scrolls by; the wheel zoom's exponent is per point.
inline constexpr float kPointsPerWheelNotch = 50.0f;

// The page-to-window mapping of one frame: screen = origin + pan + image × zoom.
struct CanvasView {
    PointF origin;  // the canvas rectangle's top-left corner
    PointF pan;
    float zoom = 1;

    PointF to_screen(PointF image) const { return {origin.x + pan.x + image.x * zoom, origin.y + pan.y + image.y * zoom}; }
    PointF to_image(PointF screen) const {
        return {(screen.x - origin.x - pan.x) / zoom, (screen.y - origin.y - pan.y) / zoom};
    }
};

// The view of the state's canvas rectangle, pan and zoom.
CanvasView canvas_view(const AppState& app);

// Sets `view_zoom` and `view_pan` so that a page of `width` × `height` sits centred in
// `rect` with 16 points to spare on each side, never enlarged, at least 1 % (`fit_view` is
// left as it is). Nothing for an empty page or rectangle.
void fit_view_to_window(AppState& app, const ScreenRect& rect, uint32_t width, uint32_t height);

// One frame's view input from a pointer hovering the canvas.
struct ViewInput {
    PointF pointer;           // window points
    float alt_wheel = 0;      // vertical wheel in points while Alt is held
    float zoom_factor = 1;    // pinch or multi-touch zoom of the frame
    bool command_held = false;
    PointF scroll;            // wheel scroll in points (without Alt)
};

// Applies the hovering pointer's zoom or scroll (Alt + wheel zooms about the pointer, else a
// pinch zooms about it, else the wheel pans); each clears `fit_view`. Zoom stays in
// 0.02..32. True when the view changed.
bool apply_hover_zoom_and_pan(AppState& app, const ViewInput& in);

// Pans by a middle-button drag of `delta` window points; clears `fit_view`.
void pan_view(AppState& app, PointF delta);

}  // namespace bw
