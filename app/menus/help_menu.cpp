/*
 * Fills the help menu with three entries that raise window flags in the app state, then the theme
 * and language submenus. Both submenus draw their entries through one helper that reports a choice
 * only when it differs from the marked one, so the work behind a choice runs only on a real
 * change. A theme is applied on the spot, while a language is just stored in the preferences.
 */
#include <array>

#include "app/settings/localisation.h"
#include "app/menus/menus.h"
#include "app/settings/theme.h"
#include "app/settings/ui_text.h"
#include "imgui.h"
#include "imgui_internal.h"

namespace bw {
namespace {

struct LanguageChoice {
    // The form kept in the preferences; `language` is the same choice in the form that can be
    // compared with the startup language.
    const char* code;
    const char* name;  // shown as it stands in every language
    Language language;
};

constexpr std::array<LanguageChoice, 3> kLanguageChoices{{
    {"pt", "Português", Language::Portuguese},
    {"en", "English", Language::English},
    {"es", "Español", Language::Spanish},
}};

// A menu entry that closes the whole menu when chosen, except the one already marked:
// choosing it again changes nothing and keeps the menu open.
bool choice_entry(const char* label, bool marked) {
    // The flag applies to items submitted while it is pushed, so it goes on before the entry and
    // comes off under the same condition, which keeps ImGui's flag stack balanced.
    if (marked) ImGui::PushItemFlag(ImGuiItemFlags_SelectableDontClosePopup, true);
    const bool chosen = ImGui::MenuItem(label, nullptr, marked);
    if (marked) ImGui::PopItemFlag();
    return chosen && !marked;
}

}  // namespace

void help_menu(AppState& app, FrameContext& fx) {
    if (ImGui::MenuItem(tr_c("Atalhos…"))) app.shortcuts_open = true;
    if (ImGui::MenuItem(tr_c("O que há de novo…"))) app.whats_new_open = true;
    if (ImGui::MenuItem(tr_c("Sobre…"))) app.about_open = true;
    ImGui::Separator();
    if (ImGui::BeginMenu(tr_c("Tema"))) {
        theme_submenu(app.prefs.night_theme);
        ImGui::EndMenu();
    }
    if (ImGui::BeginMenu(tr_c("Idioma"))) {
        language_submenu(app, fx);
        ImGui::EndMenu();
    }
}

void theme_submenu(bool& night_theme) {
    const struct {
        const char* label;
        bool night;
    } choices[] = {{"Azul-noite", true}, {"Clássico", false}};
    for (const auto& c : choices) {
        if (choice_entry(tr_c(c.label), night_theme == c.night)) {
            night_theme = c.night;
            apply_ui_theme(ImGui::GetStyle(), night_theme);
        }
    }
}

void language_submenu(AppState& app, FrameContext& fx) {
    for (const LanguageChoice& c : kLanguageChoices) {
        if (choice_entry(c.name, app.prefs.language == c.code)) {
            app.prefs.language = c.code;
            // Started in Portuguese, choosing English asks for a restart; going back to Portuguese
            // is stored without a message, because that language is already running.
            if (c.language != startup_language())
                set_status(app, std::string(tr("Reinicie o Brushwright para aplicar o novo idioma.")), fx.time);
        }
    }
}

}  // namespace bw
