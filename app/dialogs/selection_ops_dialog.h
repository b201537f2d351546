// "Modificar seleção", "Preencher seleção" and "Contornar seleção": one window with three
// kinds. Its step, run by the frame while `selection_ops_dialog` is present, runs Apply
// (as often as the user likes), the undo of the last Modify and the closing.
#pragma once

#include "app/state/app_state.h"
#include "app/platform/frame_context.h"

namespace bw {

struct SelectionOpsWindowResult {
    bool apply = false, undo = false, close = false;
};

// The window's body for the state's kind. `can_apply`: a selection exists; `can_undo`: a
// Modify can be taken back.
SelectionOpsWindowResult selection_ops_window(SelectionOpsDialogState& state, bool can_apply, bool can_undo);

// What the window's flags run, in this order: Apply (a Fill or Stroke without a selection
// closes the window instead), the undo of the last Modify, the closing.
void selection_ops_dialog_actions(AppState& app, const SelectionOpsWindowResult& flags, double time);

// The frame's step: the window, then its actions.
void selection_ops_dialog_step(AppState& app, FrameContext& fx);

}  // namespace bw
