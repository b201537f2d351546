/*
 * Asks what to do with unsaved changes before a waiting action goes on, and carries out the
 * answer. Each frame, `save_changes_prompt` first moves the file dialogs along, then draws the
 * popup if an action is pending and no dialog is waiting. The wording is worked out anew from the
 * current document in every frame the popup is drawn. An answer from a button or a key takes the
 * action out of `pending_action`; it is then handed to the save, run at once, or dropped.
 */
#include "app/documents/save_prompt.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "app/documents/autosave.h"
#include "app/documents/document_actions.h"
#include "app/documents/file_dialogs.h"
#include "app/documents/prompt_keys.h"
#include "app/settings/ui_text.h"
#include "app/state/unsaved_work.h"
#include "app/widgets/option_widgets.h"
#include "core/formats/file_names.h"
#include "imgui.h"

namespace bw {
namespace {

constexpr const char* kPromptId = "salvar_alteracoes";
constexpr float kPromptWidth = 400.0f;

const char* what_text(DocumentAction::Kind kind) {
    using K = DocumentAction::Kind;
    switch (kind) {
        case K::OpenDialog:
        case K::OpenPath: return "abrir outra imagem";
        case K::NewImage:
        case K::NewFromClipboard: return "criar uma imagem nova";
        case K::CloseImage: return "fechar a imagem";
        case K::Quit: return "sair";
    }
    // Reached only for a value outside the named kinds; the switch has no default, so a compiler
    // can warn when a new kind is not handled.
    return "sair";
}

}  // namespace

SavePromptText save_prompt_text(const AppState& app) {
    SavePromptText t;
    // `answer_save_prompt` makes the same test again, so the button's label and the kind of save
    // it starts must keep using the same inputs.
    t.layers_at_risk = layers_at_risk(app.doc, layer_stack_hash(app.doc), app.layered_save_fingerprint);
    if (t.layers_at_risk) {
        t.heading = tr("Salvar as camadas?");
        t.lines.emplace_back(tr("Se você abandonar esta edição, vai perder as camadas. Deseja salvar em .psd?"));
        t.save_button = tr("Salvar em .psd");
        return t;
    }
    std::string name = app.doc_path ? file_name_text(*app.doc_path) : std::string();
    if (name.empty()) name = tr("Sem título");
    // Without a pending action the text is worded as for quitting, so this function can be called
    // at any time.
    const DocumentAction::Kind kind = app.pending_action ? app.pending_action->kind : DocumentAction::Kind::Quit;
    t.heading = tr("Salvar alterações?");
    t.lines.push_back(tr_fmt("\"{name}\" tem alterações que não foram salvas.", {{"name", name}}));
    t.lines.push_back(tr_fmt("Se não salvar antes de {what}, elas serão perdidas.", {{"what", std::string(tr(what_text(kind)))}}));
    t.save_button = tr("Salvar");
    return t;
}

void answer_save_prompt(AppState& app, SaveAnswer answer, FrameContext& fx) {
    if (!app.pending_action) return;
    DocumentAction action = std::move(*app.pending_action);
    // Moving the action out leaves the optional engaged. It is emptied before the answer is
    // carried out, so a new pending action set on the way is not wiped afterwards.
    app.pending_action.reset();
    switch (answer) {
        case SaveAnswer::Save:
            if (layers_at_risk(app.doc, layer_stack_hash(app.doc), app.layered_save_fingerprint))
                export_document(app, "psd", fx.time, std::move(action));
            else
                save_document(app, fx.time, std::move(action));
            return;
        case SaveAnswer::DontSave:
            run_pending_action(app, std::move(action), fx);
            return;
        case SaveAnswer::Cancel:
            // The flag is cleared for the current document and for each one in `docs`, whose slots
            // may be empty, so a later quit asks about all of them again.
            app.changes_dismissed = false;
            for (auto& slot : app.docs)
                if (slot) slot->changes_dismissed = false;
            // Documents that gave up their copy while quitting get one again at once.
            protect_parked_documents(app);
            return;
    }
}

void save_changes_prompt(AppState& app, FrameContext& fx) {
    // Runs before the early return because dialogs have to go on even when no question is pending.
    file_flows_step(app, fx);
    if (!app.pending_action || file_flow_waiting(app)) return;
    // Opened only when not open yet; if the popup was closed without an answer, the action is
    // still pending and the question comes back.
    if (!ImGui::IsPopupOpen(kPromptId)) ImGui::OpenPopup(kPromptId);
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    // The pivot of 0.5 puts the window's middle, not its corner, on this point, and setting it
    // every frame keeps the window centred when its size changes.
    ImGui::SetNextWindowPos(ImVec2(vp->WorkPos.x + vp->WorkSize.x / 2, vp->WorkPos.y + vp->WorkSize.y / 2),
                            ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    std::optional<SaveAnswer> answer;
    if (ImGui::BeginPopupModal(kPromptId, nullptr,
                               ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoTitleBar |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove)) {
        const SavePromptText text = save_prompt_text(app);
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + kPromptWidth);
        heading_text(text.heading.c_str());
        ImGui::Dummy(ImVec2(kPromptWidth, 6));
        for (const std::string& line : text.lines) ImGui::TextUnformatted(line.c_str());
        ImGui::PopTextWrapPos();
        ImGui::Dummy(ImVec2(0, 12));
        if (ImGui::Button(text.save_button.c_str())) answer = SaveAnswer::Save;
        ImGui::SameLine();
        if (ImGui::Button(tr_c("Não salvar"))) answer = SaveAnswer::DontSave;
        const char* cancel = tr_c("Cancelar");
        const float cancel_w = ImGui::CalcTextSize(cancel).x + ImGui::GetStyle().FramePadding.x * 2;
        // Lines up Cancel's right edge with the text column: with a padding of 8 and a button 70
        // wide, it starts at 400 + 8 - 70 = 338.
        ImGui::SameLine(std::max(ImGui::GetCursorPosX(), kPromptWidth + ImGui::GetStyle().WindowPadding.x - cancel_w));
        if (ImGui::Button(cancel)) answer = SaveAnswer::Cancel;
        // Comes after the buttons, so a key wins over a click made in the same frame.
        if (const std::optional<bool> key = prompt_key_answer(fx)) answer = *key ? SaveAnswer::Save : SaveAnswer::Cancel;
        if (answer) ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    }
    // Carried out after `EndPopup`, so that no save or action starts in the middle of drawing the
    // popup.
    if (answer) answer_save_prompt(app, *answer, fx);
}

}  // namespace bw
