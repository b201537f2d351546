// The "Camadas" menu: new layers, transform, merge, duplicate, delete, the colour window,
// order and visibility of the selected layer. Entries that cannot act are shown disabled.
#include "app/documents/clipboard_commands.h"
#include "app/commands/colour_commands.h"
#include "app/commands/layer_commands.h"
#include "app/canvas/transform_commands.h"
#include "app/menus/menus.h"
#include "app/settings/ui_text.h"
#include "imgui.h"

namespace bw {

void layers_menu(AppState& app, FrameContext& fx) {
    const Document& doc = app.doc;
    const bool page = doc.width != 0 && doc.height != 0;
    // Read once: a command run from an entry must not change what the entries below offer.
    const bool selected = doc.current_layer.has_value();
    const auto index = selected ? doc.layer_index(*doc.current_layer) : std::nullopt;
    const bool above_bottom = index && *index > 0;

    if (ImGui::MenuItem(tr_c("Nova Camada Vazia"), nullptr, false, page)) new_empty_layer(app, fx.time);
    if (ImGui::MenuItem(tr_c("Nova pela Área de Transferência"), nullptr, false, page)) new_layer_from_clipboard(app, fx.time);
    ImGui::Separator();
    if (ImGui::MenuItem(shortcut_label("Transformar  ({cmd}+T)").c_str(), nullptr, false, selected))
        start_layer_transform(app, fx.time);
    if (ImGui::MenuItem(shortcut_label("Mesclar Abaixo  ({cmd}+E)").c_str(), nullptr, false, above_bottom))
        merge_down(app, fx.time);
    if (ImGui::MenuItem(shortcut_label("Duplicar  ({cmd}+J)").c_str(), nullptr, false, selected))
        duplicate_layers(app, fx.time);
    if (ImGui::MenuItem(tr_c("Excluir  (Del)"), nullptr, false, selected)) delete_selected_layers(app);
    if (ImGui::MenuItem(tr_c("Retirar/Selecionar cor…"), nullptr, false, selected)) open_colour_dialog(app, false);
    ImGui::Separator();
    if (ImGui::MenuItem(tr_c("Subir"), nullptr, false, selected)) move_layer_up(app);
    if (ImGui::MenuItem(tr_c("Descer"), nullptr, false, selected)) move_layer_down(app);
    if (ImGui::MenuItem(tr_c("Mostrar/ocultar"), nullptr, false, selected)) toggle_current_layer_visibility(app);
}

}  // namespace bw
