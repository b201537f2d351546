/*
 * Draws the bar from a table pairing each title with the function that fills its menu, so the
 * order of the table is the order on screen.
 */
#include "app/menus/menus.h"
#include "app/settings/ui_text.h"
#include "imgui.h"

namespace bw {
namespace {

struct MenuEntry {
    const char* title;
    void (*contents)(AppState&, FrameContext&);
};

constexpr MenuEntry kMenus[] = {
    {"Arquivo", file_menu}, {"Editar", edit_menu},   {"Imagem", image_menu},     {"Seleção", selection_menu},
    {"Camadas", layers_menu}, {"Ver", view_menu}, {"Capturar", capture_menu}, {"Ajuda", help_menu},
};

}  // namespace

void menu_bar(AppState& app, FrameContext& fx) {
    for (const MenuEntry& m : kMenus) {
        // `EndMenu` may be called only when `BeginMenu` returned true.
        if (ImGui::BeginMenu(tr_c(m.title))) {
            m.contents(app, fx);
            ImGui::EndMenu();
        }
    }
}

}  // namespace bw
