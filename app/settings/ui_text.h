// Interface texts as Dear ImGui takes them, and the shortcut labels of menus and buttons.
#pragma once

#include <string>
#include <string_view>

#include "core/base/tr.h"

namespace bw {

// The names put in place of "{cmd}" and "{alt}" in shortcut labels.
inline constexpr std::string_view kCommandKeyName = "Ctrl";
inline constexpr std::string_view kAltKeyName = "Alt";

// `tr` of a C string, as a C string: the translation lives in the table, an untranslated
// text is `pt` itself, so both stay valid and NUL-terminated.
inline const char* tr_c(const char* pt) { return tr(pt).data(); }

// The translated label with its shortcut placeholders filled ("Abrir…  ({cmd}+O)" gives
// "Abrir…  (Ctrl+O)").
inline std::string shortcut_label(std::string_view key) {
    return tr_fmt(key, {{"cmd", std::string(kCommandKeyName)}, {"alt", std::string(kAltKeyName)}});
}

}  // namespace bw
