/*
 * Applies the Eraser's pointer input to the erase gesture stored in the document. A drag start
 * opens it and each step continues from its last position, while a click opens and ends it in one
 * call. Object mode passes page coordinates on; pixel mode first converts them to the layer's own.
 */
#include "app/canvas/eraser_tool.h"

#include <algorithm>
#include <cmath>

#include "app/canvas/pen_tool.h"
#include "app/commands/command_conventions.h"
#include "app/commands/layer_commands.h"
#include "core/base/numeric.h"
#include "core/render/layer_ops.h"
#include "core/render/object_eraser.h"
#include "core/render/pixel_eraser.h"
#include "imgui.h"

namespace bw {
void eraser_drag_step(AppState& app, const ToolPointer& pointer) {
    Document& doc = app.doc;
    if (!doc.erase_gesture) return;
    const float size = app.eraser_size;
    const float strength = clamp01(app.eraser_opacity / 100.0f);
    // Counted before erasing, because erase_objects may remove a layer and the bookkeeping at the
    // end depends on noticing it.
    const size_t layers_before = doc.layers.size();
    EraseGesture& g = *doc.erase_gesture;
    if (g.object_mode) {
        erase_objects(doc, PointF{g.last_x, g.last_y}, pointer.image, size);
    } else if (Layer* layer = doc.find_layer(g.layer); layer && layer->pixels()) {
        const PixelContent& px = *layer->pixels();
        // Page to layer coordinates, put through stroke_grid before the comparison below, so a
        // movement that ends on the same grid point adds no stroke point and erases nothing.
        const PointF to{stroke_grid(pointer.image.x - static_cast<float>(px.x) - static_cast<float>(g.at_x)),
                        stroke_grid(pointer.image.y - static_cast<float>(px.y) - static_cast<float>(g.at_y))};
        if (to.x != g.last_x || to.y != g.last_y) {
            // An ink layer also keeps its strokes as points, so the last stroke in the list is
            // extended along with the pixels.
            if (px.ink) {
                StrokeList& strokes = ink_strokes_mut(*layer);
                if (!strokes.empty()) strokes.back().points.push_back(StrokePoint{to.x, to.y, 1.0f});
            }
            // Copied before last_x and last_y move on; read afterwards, the segment would shrink
            // to a single point.
            const PointF from{g.last_x, g.last_y};
            g.last_x = to.x;
            g.last_y = to.y;
            erase_pixels(doc, EraseMode::Segment, from, to, size, strength);
        }
    }
    // An object layer emptied and removed: the selection and the status line follow.
    if (doc.layers.size() != layers_before) after_edit_bookkeeping(app, pointer.time);
}

void eraser_drag_start(AppState& app, const ToolPointer& pointer) {
    start_eraser_stroke(app, pointer.image, pointer.time);
}

void eraser_click(AppState& app, const ToolPointer& pointer) {
    start_eraser_stroke(app, pointer.image, pointer.time);
    end_gestures(app.doc);
}

void draw_brush_circles(AppState& app, CanvasPainter& painter) {
    const bool eraser = app.current_tool == Tool::Eraser;
    if (!eraser && app.current_tool != Tool::Pen) return;
    if (!painter.hover) return;
    const float zoom = painter.view.zoom;
    const ImVec2 c(painter.hover->x, painter.hover->y);
    if (eraser) {
        // Set before the draw list is checked, since canvas_ui reads the cursor after the overlays
        // have run.
        painter.cursor = CanvasCursor::Hidden;
        if (!painter.draw) return;
        // Half the size, scaled to window points, with a floor that keeps the ring visible: size
        // 20 at zoom 0.1 gives 1, raised to 2.
        const float r = std::max(app.eraser_size * 0.5f * zoom, 2.0f);
        // The wide dark ring lies under the thin white one, so the outline shows on light and dark
        // pages alike.
        painter.draw->AddCircle(c, r, IM_COL32(0, 0, 0, 140), 0, 3.0f);
        painter.draw->AddCircle(c, r, IM_COL32_WHITE, 0, 1.2f);
        return;
    }
    if (!painter.draw) return;
    const float r = std::max(pen_width(app.prefs.pen.size) * 0.5f * zoom, 1.5f);
    painter.draw->AddCircle(c, r, IM_COL32(0, 0, 0, 255), 0, 1.0f);
    painter.draw->AddCircle(c, r + 1.0f, IM_COL32_WHITE, 0, 1.0f);
}

}  // namespace bw
