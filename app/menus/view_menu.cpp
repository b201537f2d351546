/*
 * Offers fitting, actual size, full screen and a list of fixed zoom levels. Fitting only raises a
 * flag, while the fixed sizes go through the same call that keeps the canvas centre in place.
 */
#include <array>
#include <string>

#include "app/commands/full_screen.h"
#include "app/menus/menus.h"
#include "app/panels/status_line.h"
#include "app/settings/ui_text.h"
#include "imgui.h"

namespace bw {
namespace {

constexpr std::array<float, 6> kZoomLevels{0.1f, 0.25f, 0.5f, 1.0f, 2.0f, 3.0f};

}  // namespace

void zoom_submenu(AppState& app) {
    for (float level : kZoomLevels) {
        // The cast cuts off decimals, so the added half makes it round: 0.25 gives 25.5 and prints
        // 25%, and a product just under a whole number does not lose one.
        const std::string label = std::to_string(static_cast<int>(level * 100.0f + 0.5f)) + "%";
        if (ImGui::MenuItem(label.c_str())) set_zoom_keep_centre(app, level);
    }
}

void view_menu(AppState& app, FrameContext& fx) {
    // Fitting happens when the canvas is next drawn.
    if (ImGui::MenuItem(shortcut_label("Ajustar à janela  ({cmd}+0)").c_str())) app.fit_view = true;
    if (ImGui::MenuItem(shortcut_label("Tamanho real  ({cmd}+1)").c_str())) set_zoom_keep_centre(app, 1.0f);
    if (ImGui::MenuItem(shortcut_label("Tela cheia  ({cmd}+F)").c_str())) toggle_full_screen(app, fx, !app.full_screen);
    if (ImGui::BeginMenu(tr_c("Zoom"))) {
        zoom_submenu(app);
        ImGui::EndMenu();
    }
}

}  // namespace bw
