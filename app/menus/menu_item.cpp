/*
 * Draws one menu entry, joining the key name and the suffix into a text that ImGui only displays.
 */
#include "app/menus/menu_item.h"

#include <string>

#include "imgui.h"

namespace bw {

bool menu_item_with_shortcut(std::string_view command_key_name, bool enabled, std::string_view label,
                             std::string_view shortcut_suffix) {
    // A string view need not end in a zero byte, which ImGui's C strings require.
    const std::string text(label);
    if (shortcut_suffix.empty()) return ImGui::MenuItem(text.c_str(), nullptr, false, enabled);
    std::string shortcut(command_key_name);
    shortcut += shortcut_suffix;
    return ImGui::MenuItem(text.c_str(), shortcut.c_str(), false, enabled);
}

}  // namespace bw
