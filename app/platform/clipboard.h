// The system clipboard's plain text. Dear ImGui's text fields go through these too, so that
// the program has one way to the clipboard that a richer owner (images) can take over.
#pragma once

#include <string>
#include <string_view>

namespace bw::platform {

// The clipboard's text, or an empty text when it holds none or cannot be read.
std::string clipboard_text();

// Puts `text` on the clipboard; false when the clipboard refused it.
bool set_clipboard_text(std::string_view text);

}  // namespace bw::platform
