/*
 * Draws the help windows whose flags are set and writes each window's answer back into its flag,
 * so that closing one clears it before the next frame. The two rich texts sit in statics that
 * outlast a closed window and are rebuilt when the language asked for differs from the one they
 * hold.
 */
#include "app/dialogs/help_windows.h"

#include <optional>
#include <vector>

#include "app/dialogs/shortcuts_window.h"
#include "app/dialogs/text_window.h"
#include "app/help/help_texts.h"
#include "app/settings/localisation.h"
#include "app/settings/theme.h"
#include "app/settings/ui_text.h"

namespace bw {
namespace {

// A window's text, fixed for a language: read once instead of in every frame it is open.
struct HelpText {
    // Empty until the first build; an empty optional differs from every language, so the first
    // call of `text_in` always builds.
    std::optional<Language> lang;
    std::vector<RichParagraph> paragraphs;
};

// The reference points into `text` itself, so it holds until a later call rebuilds the paragraphs.
const std::vector<RichParagraph>& text_in(HelpText& text, Language lang,
                                          std::vector<RichParagraph> (*build)(Language)) {
    if (text.lang != lang) {
        text.paragraphs = build(lang);
        text.lang = lang;
    }
    return text.paragraphs;
}

}  // namespace

void help_windows(AppState& app) {
    static HelpText about, whats_new;
    const ThemeColour link = palette(app.prefs.night_theme).link;
    if (app.about_open)
        app.about_open = show_text_window(tr("Sobre o Brushwright"), "about",
                                          text_in(about, startup_language(), about_paragraphs),
                                          tr("Copia todo o texto do Sobre"), link);
    if (app.whats_new_open)
        app.whats_new_open = show_text_window(tr("O que há de novo"), "whats_new",
                                              text_in(whats_new, startup_language(), whats_new_paragraphs),
                                              tr("Copia todo o texto"), link);
    if (app.shortcuts_open) app.shortcuts_open = show_shortcuts_window();
}

}  // namespace bw
