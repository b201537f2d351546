// The file actions that may discard a document: opening (never discards), a new image, a new
// image from the clipboard, closing the current image and quitting. Closing and quitting
// wait for the save-changes prompt while a document has work at risk; the quit sequence asks
// about every such document in turn.
#pragma once

#include "app/state/app_state.h"
#include "app/state/document_action.h"
#include "app/platform/frame_context.h"

namespace bw {

// True when closing the current document would lose work (changes or layers at risk).
bool current_at_risk(const AppState& app);

// Carries out the action now: open dialog, open a path, new-image dialog, new image from the
// clipboard, close the current image, or the next step of quitting.
void run_pending_action(AppState& app, DocumentAction action, FrameContext& fx);

// Closes the current document: with other tabs open its tab goes; the last document is emptied
// in place. Its autosave copy is deleted. Status "Imagem fechada.".
void close_current_image(AppState& app);

// A new document holding the clipboard's image as its one layer "Colagem", or the status
// "Não há imagem na área de transferência.".
void new_image_from_clipboard(AppState& app, double t);

// The quit sequence: the current document's copy is dropped and the document marked as
// answered; the next document still at risk becomes current and asks; with none left the
// window closes.
void continue_quit(AppState& app, FrameContext& fx);

// Runs a file action at once, or keeps it in `pending_action` for the save-changes prompt
// when it would discard unsaved work. Quit walks through every open document.
void request_document_action(AppState& app, DocumentAction action, FrameContext& fx);

}  // namespace bw
