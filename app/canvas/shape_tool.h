// The shape tools (Arrow, Rectangle, Circle, Straight line, Polygon) and the Gradient tool
// on the canvas: a drag draws out one shape, which becomes a new layer on top of the stack
// with the tool's saved style, or one gradient along the drag, which becomes a new pixel
// layer. The shape's preview is rendered by the layer textures while it is dragged.
#pragma once

#include "app/state/app_state.h"
#include "app/canvas/tool_actions.h"

namespace bw {

// The end point moved onto the nearest multiple of 15° around `start`, at the same distance.
PointF snap_to_15_degrees(PointF start, PointF end);

// The shape a drag has drawn out so far, as the object it will become (the preview draws it).
ShapeObject pending_shape_object(const PendingShape& pending);

// Shape drag: start (ends the text editing), each frame (Shift snaps lines and arrows to
// 15° and makes rectangles square), stop (a drag under 2 pixels both ways makes nothing).
void shape_drag_start(AppState& app, const ToolPointer& pointer);
void shape_drag(AppState& app, const ToolPointer& pointer);
void shape_drag_stop(AppState& app, const ToolPointer& pointer);

// Gradient drag: start, each frame, stop (under 2 pixels long makes nothing), and its line
// drawn over the canvas while dragging.
void gradient_drag_start(AppState& app, const ToolPointer& pointer);
void gradient_drag(AppState& app, const ToolPointer& pointer);
void gradient_drag_stop(AppState& app, const ToolPointer& pointer);
void draw_gradient_line(AppState& app, CanvasPainter& painter);

}  // namespace bw
