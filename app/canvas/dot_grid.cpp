/*
 * Lays dots at multiples of a spacing in page pixels, so they stay fixed to the page while the
 * view pans. The visible part of the page is found in window points, its corners are taken back to
 * page pixels, and the loops visit just the dots between them, all in one colour.
 */
#include "app/canvas/dot_grid.h"

#include <algorithm>
#include <cmath>

#include "imgui.h"

namespace bw {

float dot_grid_spacing(float zoom) {
    float spacing = 32.0f;
    // A negative zoom would keep the product below 12 and the loop would not end. For a valid zoom
    // of 0.1 the spacing goes 32, 64, 128, stopping at 12.8 points.
    if (!(zoom > 0) || !std::isfinite(zoom)) return spacing;
    while (spacing * zoom < 12.0f) spacing *= 2;
    return spacing;
}

Rgba dot_grid_colour(const AppState& app) {
    const Document& doc = app.doc;
    Rgba bg = doc.paper;
    if (!doc.notebook) {
        bg = {255, 255, 255, 255};
        if (!doc.layers.empty())
            if (const PixelContent* px = doc.layers.front().pixels(); px && !px->pixels->empty() && px->pixels->valid()) {
                const uint8_t* p = px->pixels->pixel(0, 0);
                bg = {p[0], p[1], p[2], p[3]};
            }
    }
    // Alpha plays no part, so a transparent black corner pixel counts as dark. White gives 255 and
    // is light: mode 1 then draws grey and mode 2 white, and on a dark background the two swap.
    const bool light = 0.299 * bg[0] + 0.587 * bg[1] + 0.114 * bg[2] > 128;
    // Mode 1 sets the dots off the background, mode 2 matches them to it.
    if ((app.grid_mode != 2) != light) return {255, 255, 255, 255};
    return {128, 128, 128, 255};
}

void draw_dot_grid(const AppState& app, ImDrawList* draw, const ScreenRect& page, const ScreenRect& canvas) {
    const Document& doc = app.doc;
    if (!draw || app.grid_mode == 0 || doc.width == 0 || doc.height == 0) return;
    ScreenRect area = page;
    if (!doc.notebook) {
        area.min = {std::max(page.min.x, canvas.min.x), std::max(page.min.y, canvas.min.y)};
        area.max = {std::min(page.max.x, canvas.max.x), std::min(page.max.y, canvas.max.y)};
    }
    // The painter is clipped to the canvas anyway: only dots that can show are visited.
    area.min = {std::max(area.min.x, canvas.min.x), std::max(area.min.y, canvas.min.y)};
    area.max = {std::min(area.max.x, canvas.max.x), std::min(area.max.y, canvas.max.y)};
    // Written as negations so that NaN edges leave here too, along with a page panned out of
    // sight.
    if (!(area.max.x > area.min.x) || !(area.max.y > area.min.y)) return;
    const CanvasView view = canvas_view(app);
    const float spacing = dot_grid_spacing(view.zoom);
    const PointF lo = view.to_image(area.min), hi = view.to_image(area.max);
    const Rgba c = dot_grid_colour(app);
    const ImU32 col = IM_COL32(c[0], c[1], c[2], c[3]);
    draw->PushClipRect(ImVec2(area.min.x, area.min.y), ImVec2(area.max.x, area.max.y), true);
    // Starts at the multiple at or before the edge: 70 with spacing 32 gives 64. A dot centred
    // just outside can still show its rim, and the clip cuts the rest.
    for (float y = std::floor(lo.y / spacing) * spacing; y <= hi.y; y += spacing)
        for (float x = std::floor(lo.x / spacing) * spacing; x <= hi.x; x += spacing) {
            const PointF s = view.to_screen({x, y});
            draw->AddCircleFilled(ImVec2(s.x, s.y), 1.4f, col, 8);
        }
    draw->PopClipRect();
}

}  // namespace bw
