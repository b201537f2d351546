// The canvas while a layer transform is open: the layer drawn in its transformed form, and
// the frame with its eight handles, which turns the pointer's drags into changes of the
// transform's rectangle and angle. Nothing else on the canvas acts meanwhile.
#pragma once

#include "app/canvas/tool_actions.h"

namespace bw {

// Draws the frame and handles, takes this frame's drag (start, steps, stop) and picks the
// cursor. The entry point of the tool table.
void transform_frame(AppState& app, CanvasPainter& painter, const PointerFrame& pointer);

// Draws `layer` as the open transform shows it, when it is the transformed pixel layer;
// false (nothing drawn) for every other layer, which is drawn from its own texture.
bool draw_transformed_layer(ImDrawList* draw, const AppState& app, const Layer& layer, const CanvasView& view,
                            const ScreenRect& clip);

}  // namespace bw
