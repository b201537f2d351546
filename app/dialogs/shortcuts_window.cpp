/*
 * Shows the fixed table of shortcuts in a window that fits its text. `kRows` is the one source for
 * measuring, drawing and `shortcut_rows`. `show_shortcuts_window` owns the ImGui window and
 * answers whether it stays open, while `shortcuts_window` fills it and reports the OK button. No
 * state is kept here between frames.
 */
#include "app/dialogs/shortcuts_window.h"

#include <algorithm>
#include <array>

#include "app/settings/ui_text.h"
#include "imgui.h"

namespace bw {
namespace {

// A row has either an action key to translate or a tool whose name is looked up, in which case the
// action stays empty. The count has to follow the list: a larger one would add blank rows at the
// end, a smaller one does not compile.
constexpr std::array<ShortcutRow, 38> kRows{{
    {"Ctrl+O", "Abrir", {}},
    {"Ctrl+N", "Nova imagem", {}},
    {"Ctrl+S", "Salvar", {}},
    {"Ctrl+Alt+S", "Salvar como", {}},
    {"Ctrl+Q", "Sair", {}},
    {"Ctrl+W", "Fechar a imagem", {}},
    {"Ctrl+Tab", "Próxima imagem aberta (com Shift, a anterior)", {}},
    {"Ctrl+C", "Copiar imagem", {}},
    {"Ctrl+L", "Copiar camada", {}},
    {"Ctrl+V", "Colar", {}},
    {"Ctrl+Z", "Desfazer", {}},
    {"Ctrl+Y  ou  Ctrl+Shift+Z", "Refazer  (com seleção, Ctrl+Y corta a imagem)", {}},
    {"Ctrl+A", "Selecionar tudo", {}},
    {"Ctrl+D", "Cancelar seleção", {}},
    {"Ctrl+Shift+D", "Selecionar de novo", {}},
    {"Ctrl+Shift+I", "Inverter seleção", {}},
    {"Ctrl+T", "Transformar camada (girar, redimensionar)", {}},
    {"Ctrl+J", "Duplicar camada", {}},
    {"Ctrl+E", "Mesclar Abaixo", {}},
    {"Del", "Excluir camada", {}},
    {"Ctrl+0", "Ajustar à janela", {}},
    {"Ctrl+1", "Zoom 100%", {}},
    {"Ctrl + roda do mouse", "Zoom", {}},
    {"Ctrl+Shift+S", "Capturar tela cheia (em 3 segundos)", {}},
    {"Ctrl+Shift+A", "Capturar um app", {}},
    {"Ctrl+Shift+W", "Capturar uma área da tela (janela)", {}},
    {"V", {}, Tool::Move},
    {"M", {}, Tool::Select},
    {"S  ou  A", {}, Tool::Arrow},
    {"R", {}, Tool::Rectangle},
    {"C  ou  E", {}, Tool::Circle},
    {"L", {}, Tool::Line},
    {"D", {}, Tool::Pen},
    {"P", {}, Tool::Polygon},
    {"G", {}, Tool::Gradient},
    {"T", {}, Tool::Text},
    {"B", {}, Tool::Eraser},
    {"Esc", "Cancelar, voltar para Mover", {}},
}};

// Passes both ends of the text, since a `string_view` need not end in a null character.
float text_width(std::string_view s) { return ImGui::CalcTextSize(s.data(), s.data() + s.size()).x; }

}  // namespace

// The span views static storage, so it stays valid for the whole run.
std::span<const ShortcutRow> shortcut_rows() { return kRows; }

std::string shortcut_action_text(const ShortcutRow& row) {
    return std::string(row.tool ? tool_name(*row.tool) : tr(row.action));
}

bool ok_button() { return ImGui::Button(tr_c("   OK   ")); }

void shortcuts_window(bool& ok) {
    const ImGuiStyle& st = ImGui::GetStyle();
    // Measured again in each frame, so the columns follow a change of language or font.
    float keys_w = 0, action_w = 0;
    for (const ShortcutRow& r : kRows) {
        keys_w = std::max(keys_w, text_width(r.keys));
        action_w = std::max(action_w, text_width(shortcut_action_text(r)));
    }
    // The table is sized to its columns, with room kept for the scroll bar, so that the
    // window fits it without its width following the bar in and out.
    const float gap = 24.0f;
    // Two columns with padding on both sides make four paddings.
    const float width = keys_w + gap + action_w + 4 * st.CellPadding.x + st.ScrollbarSize;
    const float row_h = ImGui::GetTextLineHeight() + 2 * st.CellPadding.y;
    // The full list, or 60 % of the work area if that is less. With rows 21 px high the list needs
    // 38 × 21 + 1 = 799 px; a work area 1000 px high allows 600, and the table scrolls.
    const float height =
        std::min(static_cast<float>(kRows.size()) * row_h + 1.0f, 0.6f * ImGui::GetMainViewport()->WorkSize.y);
    if (ImGui::BeginTable("##shortcuts", 2, ImGuiTableFlags_RowBg | ImGuiTableFlags_ScrollY, ImVec2(width, height))) {
        ImGui::TableSetupColumn("##keys", ImGuiTableColumnFlags_WidthFixed, keys_w + gap);
        ImGui::TableSetupColumn("##action", ImGuiTableColumnFlags_WidthFixed, action_w);
        for (const ShortcutRow& r : kRows) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(r.keys.data(), r.keys.data() + r.keys.size());
            ImGui::TableNextColumn();
            const std::string action = shortcut_action_text(r);
            ImGui::TextUnformatted(action.c_str());
        }
        ImGui::EndTable();
    }
    // Drawn after the table has ended, so it stays in view while the rows scroll. `ok` is only
    // ever set, not cleared, so the caller must start it at false.
    if (ok_button()) ok = true;
}

bool show_shortcuts_window() {
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    // The pivot of one half puts the window's middle on the work area's centre. `FirstUseEver`
    // does this only while no place is remembered, so a window the user has moved stays there.
    ImGui::SetNextWindowPos(ImVec2(vp->WorkPos.x + vp->WorkSize.x / 2, vp->WorkPos.y + vp->WorkSize.y / 2),
                            ImGuiCond_FirstUseEver, ImVec2(0.5f, 0.5f));
    // Leaves 40 px of the work area free; a work area 30 px wide would give -10, which is raised
    // to 1 to keep the limit positive.
    ImGui::SetNextWindowSizeConstraints(ImVec2(0, 0), ImVec2(std::max(vp->WorkSize.x - 40.0f, 1.0f),
                                                             std::max(vp->WorkSize.y - 40.0f, 1.0f)));
    bool open = true, ok = false;
    // ImGui takes the id from `###` onwards, so the translated title can change without the window
    // losing its place.
    const std::string name = std::string(tr("Atalhos")) + "###shortcuts_window";
    if (ImGui::Begin(name.c_str(), &open, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse))
        shortcuts_window(ok);
    // `End` is due whatever `Begin` returned, so it stands outside the condition.
    ImGui::End();
    return open && !ok;
}

}  // namespace bw
