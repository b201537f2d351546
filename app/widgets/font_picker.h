// The font picker of the text style editor: the "Fonte" combo box whose list shows every
// system family, each written in its own regular face (through the "bw-preview:" pictures
// of ui_images.h) where that face can show its name, in the interface font otherwise.
// While the list is open, the family under the pointer is published for the canvas's font
// preview of the selected text (`take_hovered_font`).
#pragma once

#include <optional>
#include <string>

namespace bw {

// The "Fonte" row on a style's font value (empty: the program's default font); true when
// the user chose an entry in this frame, the current one included.
bool font_combo(std::string& font);

// The list inside the open combo box: "Padrão do programa" and then the families, only the
// visible rows drawn. Sets `hovered` to the family under the pointer (the empty text on the
// default entry); true when an entry was chosen.
bool font_menu_contents(std::string& font, std::optional<std::string>& hovered);

// Publishes the family under the list's pointer for this frame (the empty text: the default
// font); `take_hovered_font` takes (reads and removes) it.
void publish_hovered_font(std::string family);
std::optional<std::string> take_hovered_font();

// Each family row of the list, in points.
inline constexpr float kFontRowHeight = 22.0f;
inline constexpr float kFontRowMinWidth = 280.0f;

}  // namespace bw
