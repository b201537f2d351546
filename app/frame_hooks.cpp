// Stand-ins for the frame's hooks whose owners have not arrived: each does nothing, or the
// least that keeps the program usable (quitting, showing the side panel again).
#include "app/frame_hooks.h"

#include "app/capture/capture_app.h"
#include "app/unsaved_work.h"
#include "app/ui_text.h"
#include "imgui.h"

namespace bw {

void open_startup_documents(AppState&, const std::optional<std::filesystem::path>&) {}
void autosave_current(AppState&) {}
void autosave_step(AppState&, FrameContext&) {}

void request_document_action(AppState& app, DocumentAction action, FrameContext& fx) {
    if (action.kind != DocumentAction::Kind::Quit) return;
    if (any_unsaved_work(app)) {
        app.pending_action = action;
        return;
    }
    app.close_confirmed = true;
    fx.requests.close = true;
}

void frame_intake(AppState& app, FrameContext& fx) {
    take_picked_colour(app, fx);
    take_eyedropper_request(app, fx);
}
void layer_transform_keys(AppState&, FrameContext&) {}
void text_edit_keys(AppState&, FrameContext&) {}
void toolbar(AppState&, FrameContext&) {}
void side_panel(AppState&, FrameContext&) {}

void take_text_preview(AppState& app) { app.text_preview.reset(); }
void tabs_bar(AppState&, FrameContext&) {}
void dialog_windows(AppState&, FrameContext&) {}
void apply_transform_request(AppState& app, FrameContext&) { app.transform_request.reset(); }
// Until saving arrives, the prompt can only give up the changes or keep the program open,
// so that a close request is never left without an answer.
void save_changes_prompt(AppState& app, FrameContext& fx) {
    if (!app.pending_action) return;
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(vp->WorkPos.x + vp->WorkSize.x / 2, vp->WorkPos.y + vp->WorkSize.y / 2),
                            ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::Begin(tr_c("Salvar alterações?"), nullptr,
                 ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings);
    const std::string name = app.doc_path ? app.doc_path->filename().string() : std::string(tr("Sem título"));
    ImGui::TextUnformatted(tr_fmt("\"{name}\" tem alterações que não foram salvas.", {{"name", name}}).c_str());
    ImGui::TextUnformatted(
        tr_fmt("Se não salvar antes de {what}, elas serão perdidas.", {{"what", std::string(tr("sair"))}}).c_str());
    if (ImGui::Button(tr_c("Não salvar"))) {
        app.pending_action.reset();
        app.close_confirmed = true;
        fx.requests.close = true;
    }
    ImGui::SameLine();
    if (ImGui::Button(tr_c("Cancelar"))) app.pending_action.reset();
    ImGui::End();
}

}  // namespace bw
