// The colour dialog's commands on the current layer: select the pixels near a colour
// (combined with the selection), make them transparent, and take the last effective click
// back. Each effective click is one undo step and one entry of `colour_click_history`; a
// click that changes nothing leaves neither. Each ends with the after-edit bookkeeping.
#pragma once

#include "app/state/app_state.h"
#include "core/render/colour_match.h"

namespace bw {

// The matching rule the dialog's settings describe.
ColourMatch colour_match_of(const ColourDialogState& dialog);

// Opens the colour dialog with its starting values in the given mode. When it is open
// already, the select entry switches it to select mode and the remove entry leaves it as it is.
void open_colour_dialog(AppState& app, bool select_mode);

// Selects the current layer's matching pixels on the page, combined with the selection by
// the dialog's combine mode. Refuses without a current layer, or in subtract mode without a
// selection.
void select_by_colour(AppState& app, const ColourDialogState& dialog, double time);

// Makes the current layer's matching pixels transparent (inside the selection when there is
// one; a shape layer becomes pixels). When none matches, nothing changes (the histories
// included) and the message names the nearest colour present.
void remove_by_colour(AppState& app, const ColourDialogState& dialog, double time);

// Takes back one general undo step for the last entry of `colour_click_history` ("Último
// clique desfeito."); with an empty history only the undo clean-up runs.
void undo_last_colour_click(AppState& app, double time);

}  // namespace bw
