// A menu entry with its shortcut shown at the right edge in the dimmed text colour, as the
// Selection menu draws its entries; the other menus carry the shortcut inside the label.
#pragma once

#include <string_view>

namespace bw {

// `label` (already translated) with "Ctrl" followed by `shortcut_suffix` ("+Shift+I")
// at the right, or no shortcut text when the suffix is empty. True in the frame the entry
// is chosen; always false while disabled.
bool menu_item_with_shortcut(std::string_view command_key_name, bool enabled, std::string_view label,
                             std::string_view shortcut_suffix);

}  // namespace bw
