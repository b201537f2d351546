// The "Arquivo" menu: new, open, close, recent files, insert as layer, save, the undo history
// for the next notebook save with its count, the JPEG quality, and quit.
#include <string>
#include <vector>

#include "app/commands/clipboard_image.h"
#include "app/documents/file_dialogs.h"
#include "app/documents/history_count.h"
#include "app/documents/document_actions.h"
#include "app/menus/menus.h"
#include "app/settings/ui_text.h"
#include "app/widgets/verbatim_selectable.h"
#include "imgui.h"

namespace bw {
namespace {

constexpr ImU32 kRed = IM_COL32(220, 60, 60, 255);
constexpr ImU32 kGreen = IM_COL32(60, 170, 90, 255);

// Both sides must be non-zero: 800 by 0 is no page. Close, insert and the save entries are greyed
// out without one.
bool has_page(const AppState& app) { return app.doc.width != 0 && app.doc.height != 0; }

void coloured_text(ImU32 colour, const std::string& text) {
    ImGui::PushStyleColor(ImGuiCol_Text, colour);
    ImGui::TextUnformatted(text.c_str());
    ImGui::PopStyleColor();
}

void history_entry(AppState& app) {
    const bool any_step = !app.doc.undo.empty() || !app.doc.redo.empty();
    // With nothing to undo or redo the option is forced off, so an earlier tick does not linger
    // behind the disabled box.
    if (!any_step) app.include_undo_history = false;
    // Read after the reset and before the checkbox, which may change the flag in this same frame.
    const bool was_on = app.include_undo_history;
    const std::string label = std::string(tr("Incluir o histórico do Desfazer")) + " (.bwnb)";
    ImGui::BeginDisabled(!any_step);
    ImGui::Checkbox(label.c_str(), &app.include_undo_history);
    ImGui::EndDisabled();
    // Refers to the checkbox, the last item drawn. Without the flag a disabled item reports no
    // hover, and the tooltip would be missing just when the box is greyed out.
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("%s", tr_c("Quem abrir o arquivo poderá desfazer e ver o que foi apagado."));
    // The second argument is true only in the frame in which the box goes from off to on; a box
    // that was already ticked gives false.
    const HistoryCountText text = history_count_text(app, !was_on && app.include_undo_history);
    if (text.text.empty()) return;
    switch (text.tone) {
        case HistoryCountText::Tone::Weak:
            ImGui::TextDisabled("%s", text.text.c_str());
            break;
        case HistoryCountText::Tone::Good:
            coloured_text(kGreen, text.text);
            break;
        case HistoryCountText::Tone::Bad:
            coloured_text(kRed, text.text);
            break;
    }
}

}  // namespace

void recent_files_submenu(AppState& app, FrameContext& fx) {
    if (app.prefs.recent.empty()) {
        ImGui::TextUnformatted(tr_c("(nenhum)"));
        return;
    }
    // A copy: opening a file reorders the list during this frame.
    const std::vector<std::string> recent = app.prefs.recent;
    for (size_t i = 0; i < recent.size(); ++i) {
        // The rows share the label "##recent", so the index is what gives them distinct ImGui IDs.
        ImGui::PushID(static_cast<int>(i));
        if (verbatim_selectable("##recent", recent[i], false, true))
            request_document_action(app, DocumentAction{DocumentAction::Kind::OpenPath, std::filesystem::path(recent[i])}, fx);
        ImGui::PopID();
    }
}

void file_menu(AppState& app, FrameContext& fx) {
    using K = DocumentAction::Kind;
    if (ImGui::MenuItem(shortcut_label("Novo…  ({cmd}+N)").c_str())) request_document_action(app, {K::NewImage, {}}, fx);
    // Without a picture this only sets a status text and requests no action, so the open document
    // is left alone.
    if (ImGui::MenuItem(shortcut_label("Novo pela Área de Transferência  ({cmd}+V)").c_str())) {
        if (!clipboard_holds_picture(app))
            set_status(app, std::string(tr("Não há imagem na área de transferência.")), fx.time);
        else
            request_document_action(app, {K::NewFromClipboard, {}}, fx);
    }
    if (ImGui::MenuItem(shortcut_label("Abrir…  ({cmd}+O)").c_str())) request_document_action(app, {K::OpenDialog, {}}, fx);
    if (ImGui::MenuItem(tr_c("Fechar"), nullptr, false, has_page(app))) request_document_action(app, {K::CloseImage, {}}, fx);
    // EndMenu may be called only when BeginMenu returned true, hence inside the branch.
    if (ImGui::BeginMenu(tr_c("Recentes"))) {
        recent_files_submenu(app, fx);
        ImGui::EndMenu();
    }
    ImGui::Separator();
    if (ImGui::MenuItem(tr_c("Inserir imagem como camada…"), nullptr, false, has_page(app)))
        show_open_dialog(app, true, fx.time);
    if (ImGui::MenuItem(shortcut_label("Salvar…  ({cmd}+S)").c_str(), nullptr, false, has_page(app)))
        save_document(app, fx.time);
    if (ImGui::MenuItem(shortcut_label("Salvar como…  ({cmd}+{alt}+S)").c_str(), nullptr, false, has_page(app)))
        save_document(app, fx.time);
    history_entry(app);
    ImGui::Separator();
    ImGui::TextUnformatted(tr_c("Qualidade JPEG"));
    ImGui::SameLine();
    // SliderScalar reads the limits through untyped pointers, so they must have the type named by
    // ImGuiDataType_U8. AlwaysClamp also covers typed input: 250 becomes 100 and 5 becomes 10.
    const uint8_t lo = 10, hi = 100;
    ImGui::SetNextItemWidth(160.0f);
    ImGui::SliderScalar("##jpeg_quality", ImGuiDataType_U8, &app.prefs.jpeg_quality, &lo, &hi, "%u",
                        ImGuiSliderFlags_AlwaysClamp);
    ImGui::Separator();
    // Quitting goes through the same request as opening or closing a document instead of ending
    // the program here.
    if (ImGui::MenuItem(shortcut_label("Sair  ({cmd}+Q)").c_str())) request_document_action(app, DocumentAction::quit(), fx);
}

}  // namespace bw
