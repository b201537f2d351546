// The selection dialog's commands: reshape the selection (Modify), paint the selected area
// or a band along its edge on a new layer (Fill, Stroke), and take the last Modify back.
// A Modify that changes the selection is one undo step and one entry of
// `selection_ops_history`; Fill and Stroke record their step through the new layer.
#pragma once

#include "app/state/app_state.h"
#include "core/render/selection_modify.h"
#include "core/render/selection_morphology.h"

namespace bw {

// Opens the selection dialog as `kind` with that kind's starting values (also over an open
// one); opening Modify empties its history.
void open_selection_ops_dialog(AppState& app, SelectionOpsKind kind);

// Reshapes the selection by the operation and amount; a result with no pixel removes it
// ("A seleção ficou vazia."). Refuses without a selection.
void modify_selection(AppState& app, SelectionModify op, float amount, double time);

// A new layer holding `colour` over the selected pixels ("Preenchimento n"). Nothing without
// a selection.
void fill_selection(AppState& app, Rgba colour, double time);

// A new layer holding `colour` on the band of `thickness` pixels inside, across or outside
// the selection's edge ("Contorno n"). Nothing without a selection.
void stroke_selection(AppState& app, Rgba colour, float thickness, BorderPlacement placement, double time);

// Takes back one general undo step for the last entry of `selection_ops_history` and ends
// a layer transform in progress; nothing with an empty history.
void undo_last_selection_modify(AppState& app, double time);

}  // namespace bw
