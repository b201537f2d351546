// New documents from the New image dialog: opening the dialog with its start values, its Enter
// and Esc, its step in every frame while it is open (the window, the gradient settings copied
// into the preferences, create or cancel), and building the new image or notebook in a tab.
#pragma once

#include "app/state/app_state.h"
#include "app/platform/frame_context.h"

namespace bw {

// The dialog's start values: the clipboard picture's size as a custom size when one was there,
// else the first preset; the gradient colours, angle and midpoint from the preferences.
NewImageDialogState new_image_dialog_start(const Config& prefs, std::optional<std::pair<uint32_t, uint32_t>> clipboard_size);

// Opens the dialog (the new-image action): its start values with the size of the picture on
// the clipboard, judged from the picture's header where it has one.
void open_new_image_dialog(AppState& app);

// Takes this frame's Enter (create) or Esc (cancel, winning over Enter) for the open dialog,
// before the shortcuts can see them; not while a text field has the keyboard.
void new_image_dialog_keys(AppState& app, FrameContext& fx);

// Shows the open dialog, copies its gradient settings into the preferences, and creates the
// document or closes the dialog as its buttons, keys or close button say.
void new_image_dialog_step(AppState& app, double time);

// Builds what the dialog describes in a new tab (an empty current document is reused): an
// endless notebook page with the chosen paper and the pen ready, or an image whose one layer
// "Fundo" is transparent, one colour or the gradient. It counts as changed until saved.
void create_new_document(AppState& app, const NewImageDialogState& choice, double time);

}  // namespace bw
