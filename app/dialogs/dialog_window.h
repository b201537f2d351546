// The frame of a document dialog: a window sized to its contents, centred on the main
// window when it appears and kept inside it, titled with the translated title and kept
// apart from other windows by its own id (so that its place survives a change of language).
#pragma once

#include <string>

namespace bw {

// Begins the window; true when its contents should be drawn this frame. Always pair it
// with `end_dialog_window`. With `open`, the title bar has a close button that clears it.
bool begin_dialog_window(const char* title_pt, const char* id, bool* open = nullptr);
void end_dialog_window();

// A button of a dialog's button row, drawn disabled unless `enabled`; its hover text (a
// Portuguese key, translated) shows also while it is disabled. True when clicked.
bool dialog_button(const std::string& label, bool enabled, const char* hover_pt = nullptr);

}  // namespace bw
