// The style part of the tool options in the side panel: the style editor on the preset of
// the current shape tool, and for the Text tool on the text being edited (or the selected
// text), whose change also becomes the text preset and one undo step per edit.
#pragma once

#include "app/state/app_state.h"

namespace bw {

// Shows the style options of the current tool; nothing for tools without a style. True when
// a style changed in this frame.
bool tool_style_options(AppState& app);

// The Text tool's section: the style of the text being edited, or else of the current layer
// when it holds a text, or else the text preset. A change to a text is copied into the
// preset and keeps a centred box's centre and a right-aligned box's right edge; the first
// change of an edit records one undo step and later ones join it (`Document::edit_merged`).
bool text_style_section(AppState& app);

// What a change of the text style of layer `id` does once the editor made it: `before` is
// the text object as it was before the change.
void commit_text_style_change(AppState& app, LayerId id, const ShapeObject& before);

}  // namespace bw
