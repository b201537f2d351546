// Live previews of text boxes that the canvas draws in place of what is stored: the text an
// input method is composing in the box being edited, and the family the font list's
// pointer rests on, for the selected text. `take_text_preview` (below) sets them
// once a frame after the panels; they never change the document.
#pragma once

#include "app/state/app_state.h"

namespace bw {

// The box as the canvas shows it in this frame: `box` itself, or `scratch` filled with a
// copy that carries the previewed text or font.
const ShapeObject& previewed_shape(const AppState& app, LayerId layer, const ShapeObject& box, ShapeObject& scratch);

// Takes the live text the panels left for the text object being edited into `text_preview`.
void take_text_preview(AppState& app);

}  // namespace bw
