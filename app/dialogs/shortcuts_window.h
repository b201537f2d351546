// The keyboard shortcuts window: every shortcut of the program in a two-column table, the
// keys (fixed texts, never translated) beside the action (translated), and an OK button.
// The keys themselves are handled by the keyboard shortcuts of the frame, not here.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/model/objects.h"

namespace bw {

struct ShortcutRow {
    std::string_view keys;
    std::string_view action;  // a key of the text table; empty when `tool` names the action
    std::optional<Tool> tool;
};

// The 38 rows in the order shown.
std::span<const ShortcutRow> shortcut_rows();

// The row's action in the interface language.
std::string shortcut_action_text(const ShortcutRow& row);

// The "   OK   " button of the help windows; true when clicked.
bool ok_button();

// The window's contents: the table in a scroll area at most 0.6 of the screen height, and
// the OK button below it, which sets `ok`.
void shortcuts_window(bool& ok);

// Shows the "Atalhos" window for this frame; true while it stays open (neither its close
// button nor OK was used).
bool show_shortcuts_window();

}  // namespace bw
