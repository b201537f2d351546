// The frame of a document dialog: a window sized to its contents, centred on the main
// window when it appears, titled with the translated title and kept apart from other
// windows by its own id (so that its place survives a change of language).
#pragma once

#include "core/model/style.h"

namespace bw {

// Begins the window; true when its contents should be drawn this frame. Always pair it
// with `end_dialog_window`.
bool begin_dialog_window(const char* title_pt, const char* id);
void end_dialog_window();

// The colour button of a dialog's colour field: red, green and blue, alpha left alone.
// True when the colour changed in this frame.
bool dialog_colour_button(const char* id, Rgba& colour);

}  // namespace bw
