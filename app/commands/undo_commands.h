// Undo and redo of the current document. Both move whole recorded steps between the
// histories and then end the transient editing state (text session, shape being dragged
// out, layer move). The callers (menu, shortcuts) choose the status text.
#pragma once

#include "app/state/app_state.h"

namespace bw {

// Takes the document back one recorded step. Without a selection, steps that changed
// nothing visible (no selection brought back, the layer stack as it was) are taken back
// together with the one before them, at most four per call. Nothing when the undo
// history is empty.
void undo_step(AppState& app);

// Moves exactly one step from the redo history back; nothing when it is empty.
void redo_step(AppState& app);

// What a step of either direction leaves behind: no continuous property edit, no open text
// session (the restored layers hold the right boxes), no shape or layer being dragged.
void end_undo_editing(AppState& app);

// Undo as the shortcut and the menu run it: the colour dialog's own undo of its last
// click while it has one, else `undo_step` with "Desfeito." or "Nada para desfazer." in the
// status line at `time`.
void undo_with_status(AppState& app, double time);

}  // namespace bw
