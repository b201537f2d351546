/*
 * Turns a language code into the translation table that `tr` reads and remembers which language
 * was installed. The table's rows are keyed by their Portuguese text, so the map for Portuguese
 * itself stays empty. An atomic flag lets the first install through and turns later ones away.
 */
#include "app/settings/localisation.h"

#include <atomic>

#include "app/settings/ui_text_table.h"
#include "core/base/tr.h"

namespace bw {
namespace {

std::atomic<bool> g_installed{false};
std::atomic<Language> g_language{Language::Portuguese};

}  // namespace

Language language_from_code(std::string_view code) {
    if (code == "en") return Language::English;
    if (code == "es") return Language::Spanish;
    return Language::Portuguese;
}

std::unordered_map<std::string, std::string> localisation_map(Language lang) {
    std::unordered_map<std::string, std::string> map;
    if (lang == Language::Portuguese) return map;
    const auto rows = ui_text_table();
    map.reserve(rows.size());
    // `emplace` keeps the first row when two rows share a Portuguese text.
    for (const UiTextRow& row : rows)
        map.emplace(row.pt, lang == Language::English ? row.en : row.es);
    return map;
}

void install_localisation(Language lang) {
    if (g_installed.exchange(true)) return;
    set_translation_table(localisation_map(lang));
    g_language = lang;
}

Language startup_language() { return g_language.load(); }

}  // namespace bw
