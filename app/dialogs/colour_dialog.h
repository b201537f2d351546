// "Retirar/Selecionar cor": the window that sets the colour, the tolerances, the compared
// channels and, in select mode, how the found pixels join the selection. Its step, run by
// the frame while `colour_dialog` is present, runs the click, its undo and the closing.
#pragma once

#include <string_view>

#include "app/state/app_state.h"
#include "app/platform/frame_context.h"

namespace bw {

struct ColourWindowResult {
    bool apply = false, undo = false, close = false;
};

// The window's body. `can_apply`: a layer is current; `can_undo`: a click can be taken back.
ColourWindowResult colour_window(ColourDialogState& state, bool can_apply, bool can_undo,
                                 std::string_view command_key_name);

// What the window's flags run, in this order: the click (select or remove by the mode),
// the undo of the last click, the closing.
void colour_dialog_actions(AppState& app, const ColourWindowResult& flags, double time);

// The frame's step: the window, then its actions.
void colour_dialog_step(AppState& app, FrameContext& fx);

// The dialog's rule for the compared channels: when all three are off, all come back on.
void keep_a_channel_compared(ColourDialogState& state);

}  // namespace bw
