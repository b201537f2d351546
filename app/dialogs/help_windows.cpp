#include "app/dialogs/help_windows.h"

#include "app/dialogs/shortcuts_window.h"
#include "app/dialogs/text_window.h"
#include "app/help/help_texts.h"
#include "app/localisation.h"
#include "app/theme.h"
#include "app/ui_text.h"

namespace bw {

void help_windows(AppState& app) {
    const ThemeColour link = palette(app.prefs.night_theme).link;
    if (app.about_open)
        app.about_open = show_text_window(tr("Sobre o Brushwright"), "about", about_paragraphs(startup_language()),
                                          tr("Copia todo o texto do Sobre"), link);
    if (app.whats_new_open)
        app.whats_new_open = show_text_window(tr("O que há de novo"), "whats_new",
                                              whats_new_paragraphs(startup_language()), tr("Copia todo o texto"), link);
    if (app.shortcuts_open) app.shortcuts_open = show_shortcuts_window();
}

}  // namespace bw
