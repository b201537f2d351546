#include "app/documents/clipboard_commands.h"
#include "app/commands/undo_commands.h"
#include "app/menus/menus.h"
#include "app/settings/ui_text.h"
#include "imgui.h"

namespace bw {

void edit_menu(AppState& app, FrameContext& fx) {
    // Each row reads its condition as it is drawn: after an undo here, Redo is already on.
    // Neither sets a status text: the shortcut's texts are its own.
    if (ImGui::MenuItem(shortcut_label("Desfazer  ({cmd}+Z)").c_str(), nullptr, false, !app.doc.undo.empty())) {
        undo_step(app);
        ImGui::CloseCurrentPopup();
    }
    if (ImGui::MenuItem(shortcut_label("Refazer  ({cmd}+Shift+Z)").c_str(), nullptr, false, !app.doc.redo.empty())) {
        redo_step(app);
        ImGui::CloseCurrentPopup();
    }
    ImGui::Separator();
    const Document& doc = app.doc;
    if (ImGui::MenuItem(shortcut_label("Copiar  ({cmd}+C)").c_str(), nullptr, false, doc.width != 0 && doc.height != 0))
        copy_page_image(app, fx.time);
    if (ImGui::MenuItem(shortcut_label("Copiar camada  ({cmd}+L)").c_str(), nullptr, false, doc.current_layer.has_value()))
        copy_layer_image(app, fx.time);
    if (ImGui::MenuItem(shortcut_label("Colar  ({cmd}+V)").c_str())) paste_from_clipboard(app, fx.time);
    // Read after the paste: a pasted picture may have replaced the selection.
    if (!doc.selection) return;
    if (ImGui::MenuItem(tr_c("Copiar Mesclado"))) copy_selection_image(app, true, fx.time);
    if (ImGui::MenuItem(tr_c("Copiar apenas a camada"), nullptr, false, doc.current_layer.has_value()))
        copy_selection_image(app, false, fx.time);
    ImGui::Separator();
}

}  // namespace bw
