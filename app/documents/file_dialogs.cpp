/*
 * Runs the open and save dialogs as a flow spread over frames. Starting a dialog records in
 * `app.files.dialog` what its answer is for, and `file_flows_step`, called once per frame,
 * collects the answer. An open answer goes straight to `open_file`; a save whose target exists
 * first passes through the overwrite prompt in `app.files.overwrite`. An action held back for the
 * save travels along in `PendingSave` and runs once the file is written.
 */
#include "app/documents/file_dialogs.h"

#include <system_error>
#include <utility>

#include "app/documents/document_actions.h"
#include "app/documents/export_document.h"
#include "app/documents/open_file.h"
#include "app/documents/prompt_keys.h"
#include "app/settings/ui_text.h"
#include "core/formats/file_names.h"
#include "imgui.h"

namespace bw {
namespace {

constexpr const char* kWaitPopup = "##file_dialog_wait";
constexpr const char* kOverwritePopup = "substituir_arquivo";

// The flow is recorded only after the platform has started the dialog; on failure nothing waits,
// and the save is dropped together with its held-back action.
bool start_save_dialog(AppState& app, platform::FileDialogRequest request, PendingSave save) {
    if (!platform::start_file_dialog(request)) return false;
    FileDialogFlow flow;
    flow.kind = FileDialogFlow::Kind::Save;
    flow.save = std::move(save);
    app.files.dialog = std::move(flow);
    return true;
}

// A failed export drops the held-back action, so closing or quitting does not go ahead over work
// that was not written.
void finish_save(AppState& app, const std::filesystem::path& path, PendingSave save, FrameContext& fx) {
    if (export_document_to(app, path, fx.time) && save.then) run_pending_action(app, std::move(*save.then), fx);
}

// `symlink_status` does not follow links, so a link whose target is gone still counts as existing
// and brings up the overwrite question.
bool exists_on_disk(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::symlink_status(p, ec).type() != std::filesystem::file_type::not_found && !ec;
}

// Centred on the window, modal: nothing behind it takes the pointer.
void centre_next_window() {
    // The pivot of 0.5 puts the window's middle, not its corner, on the point. A work area at (0,
    // 20) of 800 by 600 gives (400, 320).
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(vp->WorkPos.x + vp->WorkSize.x / 2, vp->WorkPos.y + vp->WorkSize.y / 2),
                            ImGuiCond_Always, ImVec2(0.5f, 0.5f));
}

// While the system's dialog is up, an empty modal keeps the window from taking input.
void wait_popup(bool waiting) {
    // Called with `waiting` false as well, because ImGui closes a popup from inside its own
    // Begin/End pair. The frame after the dialog ends still builds the modal in order to close it.
    if (waiting && !ImGui::IsPopupOpen(kWaitPopup)) ImGui::OpenPopup(kWaitPopup);
    if (!ImGui::IsPopupOpen(kWaitPopup)) return;
    centre_next_window();
    ImGui::SetNextWindowSize(ImVec2(1, 1));
    if (ImGui::BeginPopupModal(kWaitPopup, nullptr,
                               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove)) {
        if (!waiting) ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    }
}

void overwrite_prompt(AppState& app, FrameContext& fx) {
    if (!app.files.overwrite) return;
    if (!ImGui::IsPopupOpen(kOverwritePopup)) ImGui::OpenPopup(kOverwritePopup);
    centre_next_window();
    std::optional<bool> answer;
    if (ImGui::BeginPopupModal(kOverwritePopup, nullptr,
                               ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoTitleBar |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove)) {
        ImGui::TextUnformatted(tr_c("Substituir o arquivo?"));
        ImGui::Dummy(ImVec2(0, 6));
        const std::string name = file_name_text(app.files.overwrite->target);
        ImGui::TextUnformatted(tr_fmt("\"{name}\" já existe. Deseja substituí-lo?", {{"name", name}}).c_str());
        ImGui::Dummy(ImVec2(0, 12));
        if (ImGui::Button(tr_c("Substituir"))) answer = true;
        ImGui::SameLine();
        if (ImGui::Button(tr_c("Cancelar"))) answer = false;
        // A button pressed in this frame takes precedence over the keyboard.
        if (!answer) answer = prompt_key_answer(fx);
        if (answer) ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    }
    // Acted on after `EndPopup`, because the answer clears `app.files.overwrite` and may export,
    // run an action or start another dialog, none of which belongs inside the popup being built.
    if (answer) answer_overwrite(app, *answer, fx);
}

}  // namespace

platform::FileDialogRequest open_dialog_request(const AppState& app) {
    platform::FileDialogRequest r;
    r.kind = platform::FileDialogRequest::Kind::Open;
    r.filters = {{"Imagens", {"bwnb", "png", "jpg", "jpeg", "bmp", "gif", "webp", "tif", "tiff", "psd", "ico", "pdf"}},
                 {"Todos", {"*"}}};
    if (app.prefs.last_dir && !app.prefs.last_dir->empty()) r.folder = std::filesystem::path(*app.prefs.last_dir);
    return r;
}

void show_open_dialog(AppState& app, bool as_layer, double now) {
    if (file_flow_waiting(app)) return;
    if (!platform::start_file_dialog(open_dialog_request(app))) return;
    FileDialogFlow flow;
    flow.kind = FileDialogFlow::Kind::Open;
    flow.as_layer = as_layer;
    flow.time = now;
    app.files.dialog = std::move(flow);
}

void save_document(AppState& app, double t, std::optional<DocumentAction> then) {
    export_document(app, proposed_save_key(app), t, std::move(then));
}

void export_document(AppState& app, std::string_view key, double, std::optional<DocumentAction> then) {
    // An empty page or a flow already under way ignores the request, and `then` is dropped with
    // it.
    if (app.doc.width == 0 || app.doc.height == 0 || file_flow_waiting(app)) return;
    start_save_dialog(app, save_dialog_request(app, key), PendingSave{std::string(key), std::move(then)});
}

// The functions here set one of the two only after clearing or checking the other, so a single
// flow is under way at a time.
bool file_flow_waiting(const AppState& app) { return app.files.dialog.has_value() || app.files.overwrite.has_value(); }

void take_dialog_answer(AppState& app, const platform::FileDialogAnswer& answer, FrameContext& fx) {
    if (!app.files.dialog) return;
    // The flow is taken out before it is acted on. The action run after a save may itself open a
    // dialog, and `show_open_dialog` refuses while one is still recorded.
    FileDialogFlow flow = std::move(*app.files.dialog);
    app.files.dialog.reset();
    if (!answer.path) return;  // cancelled: a held-back action is dropped with it
    if (flow.kind == FileDialogFlow::Kind::Open) {
        open_file(app, *answer.path, flow.as_layer, flow.time);
        return;
    }
    // The extension is completed before the check, so the question is about the file that will be
    // written: "foto" saved with key "psd" is looked up as "foto.psd".
    const std::filesystem::path target = with_default_extension(*answer.path, flow.save.key);
    if (exists_on_disk(target)) {
        app.files.overwrite = OverwritePrompt{target, std::move(flow.save)};
        return;
    }
    finish_save(app, target, std::move(flow.save), fx);
}

void answer_overwrite(AppState& app, bool replace, FrameContext& fx) {
    if (!app.files.overwrite) return;
    OverwritePrompt prompt = std::move(*app.files.overwrite);
    app.files.overwrite.reset();
    if (replace) {
        finish_save(app, prompt.target, std::move(prompt.save), fx);
        return;
    }
    // Back to the dialog, where the user left it.
    platform::FileDialogRequest request = save_dialog_request(app, prompt.save.key);
    // Replaces the proposed folder and name with the ones just refused; the file types still
    // follow the save's key. The held-back action stays with the save for the next answer.
    request.folder = prompt.target.parent_path();
    request.file_name = file_name_text(prompt.target);
    start_save_dialog(app, std::move(request), std::move(prompt.save));
}

void file_flows_step(AppState& app, FrameContext& fx) {
    if (app.files.dialog) {
        // The answer is polled before asking whether the dialog is open, so one left by a dialog
        // that has already closed is still taken.
        if (std::optional<platform::FileDialogAnswer> answer = platform::take_file_dialog_answer()) {
            take_dialog_answer(app, *answer, fx);
        } else if (!platform::file_dialog_open()) {
            app.files.dialog.reset();  // the dialog went away without an answer
        }
    }
    // Runs after the answer is handled: when a save needs the overwrite question, the waiting
    // modal closes and the prompt opens in the same frame.
    wait_popup(app.files.dialog.has_value());
    overwrite_prompt(app, fx);
}

}  // namespace bw
