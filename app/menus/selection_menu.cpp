/*
 * Offers the commands that make, change or drop the selection, each enabled by what the document
 * holds at the moment. One lambda draws every entry, translating its label and putting the command
 * key's name before the suffix; a chosen entry then runs its command or opens a dialog.
 */
#include "app/commands/colour_commands.h"
#include "app/commands/selection_commands.h"
#include "app/commands/selection_ops_commands.h"
#include "app/menus/menu_item.h"
#include "app/menus/menus.h"
#include "app/settings/ui_text.h"
#include "imgui.h"

namespace bw {

void selection_menu(AppState& app, FrameContext& fx) {
    const Document& doc = app.doc;
    // Kept for the whole menu, so entries that need a selection stay as they were for this frame
    // even after a command above has changed it.
    const bool selection = doc.selection.has_value();
    const auto item = [&](const char* label, const char* suffix, bool enabled) {
        // With the key name "Ctrl", the suffix "+Shift+I" shows as "Ctrl+Shift+I"; an empty suffix
        // shows no shortcut at all.
        return menu_item_with_shortcut(kCommandKeyName, enabled, tr(label), suffix);
    };
    if (item("Selecionar tudo", "+A", doc.width > 0 && doc.height > 0)) select_all(app, fx.time);
    if (item("Inverter", "+Shift+I", selection)) invert_selection(app, fx.time);
    if (item("Selecionar de novo", "+Shift+D", doc.previous_selection.has_value()))
        restore_previous_selection(app, fx.time);
    ImGui::Separator();
    if (item("Selecionar cor…", "", doc.current_layer.has_value())) open_colour_dialog(app, true);
    if (item("Selecionar conteúdo da camada", "", doc.current_layer.has_value())) select_layer_content(app, fx.time);
    ImGui::Separator();
    if (item("Modificar…", "", selection)) open_selection_ops_dialog(app, SelectionOpsKind::Modify);
    if (item("Preencher seleção…", "", selection)) open_selection_ops_dialog(app, SelectionOpsKind::Fill);
    if (item("Contornar seleção…", "", selection)) open_selection_ops_dialog(app, SelectionOpsKind::Stroke);
    if (item("Cortar à seleção", "+Y", selection)) crop_to_selection(app, fx.time);
    ImGui::Separator();
    if (item("Cancelar seleção", "+D", selection)) deselect_with_undo(app);
}

}  // namespace bw
