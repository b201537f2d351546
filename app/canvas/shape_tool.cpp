/*
 * Runs two kinds of drag, each kept as an optional in the app's gesture state from start to stop.
 * A shape drag updates a PendingShape that becomes a shape layer, and a gradient drag updates two
 * points that become a generated pixel layer. Both stops empty the state before checking the size,
 * so a drag that is too short leaves neither a layer nor a pending gesture. Steps and stops
 * without a started drag do nothing.
 */
#include "app/canvas/shape_tool.h"

#include <cmath>
#include <numbers>

#include "app/commands/command_conventions.h"
#include "app/commands/layer_commands.h"
#include "core/base/tr.h"
#include "core/model/undo_history.h"
#include "core/render/drag_gradient.h"
#include "core/render/layer_ops.h"
#include "imgui.h"

namespace bw {

PointF snap_to_15_degrees(PointF start, PointF end) {
    const float dx = end.x - start.x, dy = end.y - start.y;
    const float step = std::numbers::pi_v<float> / 12;
    // A drag of (10, 2) has an angle of about 11.3 degrees, which rounds to 15, and ends near
    // (9.85, 2.64) from the start with its length of 10.2 kept. With no movement the length is 0
    // and the start comes back.
    const float angle = std::round(std::atan2(dy, dx) / step) * step;
    const float len = std::hypot(dx, dy);
    return PointF{start.x + len * std::cos(angle), start.y + len * std::sin(angle)};
}

ShapeObject pending_shape_object(const PendingShape& p) {
    ShapeObject shape;
    shape.tool = p.tool;
    shape.a = p.start;
    shape.b = p.end;
    shape.style = p.style;
    shape.style.square = p.square;
    return shape;
}

void shape_drag_start(AppState& app, const ToolPointer& p) {
    end_text_editing(app);
    const Tool tool = app.current_tool;
    app.gesture.shape = PendingShape{style_preset(app.prefs.styles, tool), tool, p.image, p.image, false};
}

void shape_drag(AppState& app, const ToolPointer& p) {
    if (!app.gesture.shape) return;
    PendingShape& s = *app.gesture.shape;
    // Starts from the raw pointer each time, so snapping never builds on an end that was already
    // snapped.
    s.end = p.image;
    // Goes back to the style's own setting first, so letting go of Shift in mid-drag undoes the
    // forced square.
    s.square = s.style.square;
    if (!p.mods.shift) return;
    if (s.tool == Tool::Line || s.tool == Tool::Arrow) s.end = snap_to_15_degrees(s.start, s.end);
    if (s.tool == Tool::Rectangle) s.square = true;
}

void shape_drag_stop(AppState& app, const ToolPointer& p) {
    if (!app.gesture.shape) return;
    const PendingShape s = std::move(*app.gesture.shape);
    app.gesture.shape.reset();
    // Both axes must be short: a line of 1 by 30 is kept.
    if (std::fabs(s.end.x - s.start.x) < 2 && std::fabs(s.end.y - s.start.y) < 2) return;
    ShapeObject shape = pending_shape_object(s);
    // Asked before the undo snapshot, so a shape that is refused adds no undo step.
    if (!fit_shape_in_notebook(app, shape, p.time)) return;
    Document& doc = app.doc;
    // Must come before the layer is added, so that the snapshot holds the document without it.
    push_undo_snapshot(doc);
    Layer layer;
    layer.id = doc.new_layer_id();
    layer.name = next_layer_name(doc.layers, tool_name(s.tool));
    layer.content = std::move(shape);
    doc.layers.push_back(std::move(layer));
    // Read from the stored layer, as the local one has been moved away.
    doc.current_layer = doc.layers.back().id;
}

void gradient_drag_start(AppState& app, const ToolPointer& p) { app.gesture.gradient = GradientDrag{p.image, p.image}; }

void gradient_drag(AppState& app, const ToolPointer& p) {
    if (app.gesture.gradient) app.gesture.gradient->current = p.image;
}

void gradient_drag_stop(AppState& app, const ToolPointer& p) {
    if (!app.gesture.gradient) return;
    const GradientDrag g = *app.gesture.gradient;
    app.gesture.gradient.reset();
    const PointF d{g.current.x - g.start.x, g.current.y - g.start.y};
    // Compares squared lengths, 4 being 2 squared. A drag of (1.5, 1.5) gives 4.5 and passes here,
    // though a shape drag of that size is dropped.
    if (d.x * d.x + d.y * d.y < 4) return;
    const Document& doc = app.doc;
    if (doc.width == 0 || doc.height == 0) return;
    const Config& c = app.prefs;
    PixelBuffer image = render_drag_gradient(doc.width, doc.height, g.start, d, c.grad_c1, c.grad_c2, c.grad_mid,
                                             doc.selection ? &*doc.selection : nullptr);
    add_generated_layer(app, std::move(image), std::string(tr("Degradê criado em uma camada nova.")), p.time);
}

void draw_gradient_line(AppState& app, CanvasPainter& painter) {
    if (!app.gesture.gradient || !painter.draw) return;
    const PointF a = painter.view.to_screen(app.gesture.gradient->start);
    const PointF b = painter.view.to_screen(app.gesture.gradient->current);
    // The wider black line goes first and leaves 0.75 points showing on each side of the white
    // one, so the line stands out on light and dark pixels.
    painter.draw->AddLine(ImVec2(a.x, a.y), ImVec2(b.x, b.y), IM_COL32(0, 0, 0, 255), 3.0f);
    painter.draw->AddLine(ImVec2(a.x, a.y), ImVec2(b.x, b.y), IM_COL32_WHITE, 1.5f);
}

}  // namespace bw
