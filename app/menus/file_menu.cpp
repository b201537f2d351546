#include "app/frame_hooks.h"
#include "app/menus/menus.h"
#include "app/ui_text.h"
#include "imgui.h"

namespace bw {

void file_menu(AppState& app, FrameContext& fx) {
    if (ImGui::MenuItem(shortcut_label("Sair  ({cmd}+Q)").c_str())) request_document_action(app, DocumentAction::quit(), fx);
}

}  // namespace bw
