/*
 * Changes the pan and zoom held in AppState, from which canvas_view builds the mapping that
 * painting uses. Both measure from canvas_rect, so the frame's rectangle must be stored before a
 * zoom or a mapping. User zooms and pans clear fit_view; otherwise canvas_ui's fit would overwrite
 * them on the next frame.
 */
#include "app/canvas/canvas_view.h"

#include <algorithm>
#include <cmath>

namespace bw {

CanvasView canvas_view(const AppState& app) { return CanvasView{app.canvas_rect.min, app.view_pan, app.view_zoom}; }

void fit_view_to_window(AppState& app, const ScreenRect& rect, uint32_t width, uint32_t height) {
    if (width == 0 || height == 0) return;
    const float W = rect.width(), H = rect.height();
    if (!(W > 0) || !(H > 0)) return;
    // The tighter side decides. A 1600 × 1000 page in an 800 × 600 canvas gets min(768/1600,
    // 568/1000) = 0.48, which leaves pans of 16 and 60.
    float zoom = std::min((W - 32.0f) / static_cast<float>(width), (H - 32.0f) / static_cast<float>(height));
    zoom = std::min(zoom, 1.0f);
    if (!(zoom > kMinFitZoom)) zoom = kMinFitZoom;  // also a canvas narrower than its margins
    app.view_zoom = zoom;
    app.view_pan = {(W - static_cast<float>(width) * zoom) / 2, (H - static_cast<float>(height) * zoom) / 2};
}

namespace {

void zoom_about(AppState& app, PointF pointer, float factor) {
    const float old_zoom = app.view_zoom;
    const float new_zoom = std::clamp(old_zoom * factor, kMinZoom, kMaxZoom);
    // The image point under the pointer stays under it.
    const PointF p{pointer.x - app.canvas_rect.min.x, pointer.y - app.canvas_rect.min.y};
    // Taken from the clamped zoom, so at a limit k is 1 and the pan stays put. With the pointer at
    // 100, pan 20 and zoom 1 to 2, the pan becomes 100 - 80 × 2 = -60, and image point 80 still
    // lands on 100.
    const float k = new_zoom / old_zoom;
    app.view_pan = {p.x - (p.x - app.view_pan.x) * k, p.y - (p.y - app.view_pan.y) * k};
    app.view_zoom = new_zoom;
}

}  // namespace

bool apply_hover_zoom_and_pan(AppState& app, const ViewInput& in) {
    if (in.alt_wheel != 0 && std::isfinite(in.alt_wheel)) {
        zoom_about(app, in.pointer, std::exp(0.004f * in.alt_wheel));
    } else if (in.zoom_factor != 1.0f && in.zoom_factor > 0 && std::isfinite(in.zoom_factor) && !in.command_held) {
        zoom_about(app, in.pointer, in.zoom_factor);
    } else if (in.scroll.x != 0 || in.scroll.y != 0) {
        app.view_pan.x += in.scroll.x;
        app.view_pan.y += in.scroll.y;
    } else {
        return false;
    }
    app.fit_view = false;
    return true;
}

void pan_view(AppState& app, PointF delta) {
    app.view_pan.x += delta.x;
    app.view_pan.y += delta.y;
    app.fit_view = false;
}

}  // namespace bw
