#include "app/commands/undo_commands.h"
#include "app/menus/menus.h"
#include "app/ui_text.h"
#include "imgui.h"

namespace bw {

void edit_menu(AppState& app, FrameContext&) {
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
    // Copy, copy layer, paste and, with a selection, the two copies of the selected pixels
    // follow here, with the clipboard commands.
}

}  // namespace bw
