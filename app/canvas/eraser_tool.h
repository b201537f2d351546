// The Eraser on the canvas: a press opens the erase gesture (start_eraser_stroke, with the
// layer commands), each drag step erases pixels along the pointer's path or removes the
// strokes and shapes it touches. Also the brush circles that the Eraser and the Line tool
// draw under the pointer.
#pragma once

#include "app/state/app_state.h"
#include "app/canvas/tool_actions.h"

namespace bw {

// One frame of an Eraser drag to the pointer, with the eraser settings of the state.
void eraser_drag_step(AppState& app, const ToolPointer& pointer);

// The canvas's entry points.
void eraser_drag_start(AppState& app, const ToolPointer& pointer);
void eraser_click(AppState& app, const ToolPointer& pointer);

// The circle of the eraser (the system cursor hidden) or of the pen under the hovering
// pointer, sized as the tool paints at the current zoom.
void draw_brush_circles(AppState& app, CanvasPainter& painter);

}  // namespace bw
