// The layers panel at the top of the side panel: the heading with the hide button, the
// order and delete buttons, merge and duplicate, and one row per layer (top of the stack
// first) with its eye and its name, which selects, extends the selection or starts
// renaming. Rows are identified by layer id: names may be empty or repeated. The clicks'
// rules are plain functions on `AppState`, so they can be tested without a window.
#pragma once

#include "app/state/app_state.h"
#include "app/platform/frame_context.h"

namespace bw {

// The heading, the order buttons and the merge and duplicate buttons.
void layers_panel(AppState& app, FrameContext& fx);

// One row per layer, from the top of the stack down; "Nenhuma camada" without layers.
void layer_rows(AppState& app, FrameContext& fx);

// A click on a layer's eye: the selected layers (when the clicked one is among them) or the
// clicked layer alone all take the opposite of the clicked layer's visibility. With Alt:
// only the clicked layer is shown; a second Alt-click on it gives every layer back the
// visibility it had before the first.
void click_layer_eye(AppState& app, LayerId id, bool alt);

// A single click on a layer's name: Shift selects the range from the current layer, Ctrl
// adds or removes the layer, a plain click selects it alone (or clears the selection when
// it was the only selected layer). A single selected object layer picks its tool.
void click_layer_name(AppState& app, LayerId id, Mods mods);

// A double click: the layer alone becomes current and its name opens for editing.
void start_layer_rename(AppState& app, LayerId id);

// Ends renaming: the typed text, trimmed, becomes the name (with an undo step) unless
// Escape was pressed, it is empty or it equals the old name.
void finish_layer_rename(AppState& app, bool escape_pressed);

}  // namespace bw
