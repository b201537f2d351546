// Interface texts: every text is a Portuguese key; `tr` gives the chosen language's text.
// The table is filled once at start-up by the shell, before any other thread starts,
// and only read afterwards.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace bw {

// Installs the start-up translation table (Portuguese key → text). Call before any lookup.
void set_translation_table(std::unordered_map<std::string, std::string> table);

// The current language's text for `pt`, or `pt` itself when the table has no entry.
// Allocates nothing; the result lives as long as `pt` or the table.
std::string_view tr(std::string_view pt);

// Translates `pt`, then replaces every "{name}" of each pair in list order.
std::string tr_fmt(std::string_view pt, const std::vector<std::pair<std::string_view, std::string>>& args);

}  // namespace bw
