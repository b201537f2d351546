/*
 * Serves three selection windows from one state record, whose `kind` chooses the title, the body
 * and the command that Apply runs. The step draws the body, which only edits the record and
 * gathers button flags, and runs the commands after the window has been ended. Apply normally
 * leaves the window open for another go; closing drops the record together with the history that
 * enables the undo button.
 */
#include "app/dialogs/selection_ops_dialog.h"

#include <array>
#include <cmath>

#include "app/commands/selection_ops_commands.h"
#include "app/dialogs/dialog_window.h"
#include "app/settings/ui_text.h"
#include "app/widgets/colour_widgets.h"
#include "imgui.h"

namespace bw {
namespace {

// `name` and `help` are Portuguese keys, translated when drawn. The help serves twice: as the
// entry's tooltip and, for the chosen operation, as the line under the amount.
struct ModifyEntry {
    SelectionModify op;
    const char* name;
    const char* help;
};

constexpr std::array<ModifyEntry, 5> kModify{{
    {SelectionModify::Expand, "Expandir", "A seleção cresce para fora."},
    {SelectionModify::Contract, "Diminuir", "A seleção encolhe para dentro."},
    {SelectionModify::SmoothCorners, "Arredondar cantos",
     "Tira pontas e dentes menores que o valor e fecha frestas estreitas."},
    {SelectionModify::Border, "Borda",
     "A seleção vira uma faixa ao longo da borda, metade para dentro e metade para fora."},
    {SelectionModify::FillHoles, "Preencher buracos", "Os furos dentro da seleção passam a fazer parte dela."},
}};

// Modify leaves the switch with `break` and shares the final return, which also gives a title to a
// value outside the enum.
const char* title_of(SelectionOpsKind kind) {
    switch (kind) {
        case SelectionOpsKind::Fill: return "Preencher seleção";
        case SelectionOpsKind::Stroke: return "Contornar seleção";
        case SelectionOpsKind::Modify: break;
    }
    return "Modificar seleção";
}

// A whole number of pixels in lo..hi, edited on the float the state keeps.
void pixels_field(const char* id, float& value, int lo, int hi) {
    // Finiteness is tested first, because `lround` has no defined result for NaN or infinity; such
    // a value shows as `lo`. The state is written only on a change, so a stored 2.5 shows as 3 px
    // but stays 2.5 until the field is moved.
    int v = static_cast<int>(std::lround(std::isfinite(value) ? value : static_cast<float>(lo)));
    ImGui::SetNextItemWidth(120.0f);
    if (ImGui::DragInt(id, &v, 0.5f, lo, hi, "%d px", ImGuiSliderFlags_AlwaysClamp))
        value = static_cast<float>(std::clamp(v, lo, hi));
}

void colour_field(Rgba& colour) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(tr_c("Cor"));
    ImGui::SameLine();
    colour_picker_button("##colour", colour);
}

void modify_body(SelectionOpsDialogState& s) {
    for (size_t i = 0; i < kModify.size(); ++i) {
        const ModifyEntry& e = kModify[i];
        if (i > 0) ImGui::SameLine();
        const char* name = tr_c(e.name);
        // Given the text's own size, since a selectable would otherwise span the rest of the row
        // and leave no room for the next one.
        if (ImGui::Selectable(name, s.op == e.op, 0, ImGui::CalcTextSize(name))) s.op = e.op;
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", tr_c(e.help));
    }
    ImGui::Dummy(ImVec2(0, 4));
    // Filling holes uses no amount, so the field is greyed out; its value is kept for the other
    // operations.
    ImGui::BeginDisabled(s.op == SelectionModify::FillHoles);
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(tr_c("Quanto"));
    ImGui::SameLine();
    pixels_field("##amount", s.amount, 1, 1000);
    ImGui::EndDisabled();
    // Runs after the row of choices, so the line already describes an operation picked in this
    // frame.
    for (const ModifyEntry& e : kModify)
        if (e.op == s.op) ImGui::TextDisabled("%s", tr_c(e.help));
}

void stroke_body(SelectionOpsDialogState& s) {
    colour_field(s.colour);
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(tr_c("Espessura"));
    ImGui::SameLine();
    pixels_field("##thickness", s.thickness, 1, 500);
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(tr_c("Posição"));
    const std::array<std::pair<BorderPlacement, const char*>, 3> places{{
        {BorderPlacement::Inside, "Dentro"}, {BorderPlacement::Centred, "No meio"}, {BorderPlacement::Outside, "Fora"}}};
    // `SameLine` comes before each button, the first included, which puts the choices on the
    // label's own row.
    for (const auto& [place, name] : places) {
        ImGui::SameLine();
        if (ImGui::RadioButton(tr_c(name), s.placement == place)) s.placement = place;
    }
    ImGui::TextDisabled("%s", tr_c("Desenha a borda da seleção numa camada nova, acima da selecionada."));
}

}  // namespace

SelectionOpsWindowResult selection_ops_window(SelectionOpsDialogState& s, bool can_apply, bool can_undo) {
    SelectionOpsWindowResult r;
    switch (s.kind) {
        case SelectionOpsKind::Modify: modify_body(s); break;
        case SelectionOpsKind::Fill:
            colour_field(s.colour);
            ImGui::TextDisabled("%s", tr_c("Pinta a área selecionada numa camada nova, acima da selecionada."));
            break;
        case SelectionOpsKind::Stroke: stroke_body(s); break;
    }
    ImGui::Dummy(ImVec2(0, 6));
    r.apply = dialog_button(tr_c("Aplicar"), can_apply);
    // Only Modify has an undo here, so for the other two kinds `r.undo` stays false.
    if (s.kind == SelectionOpsKind::Modify) {
        ImGui::SameLine();
        r.undo = dialog_button(tr_c("Desfazer"), can_undo, "Volta a seleção de antes do último Aplicar");
    }
    ImGui::SameLine();
    r.close = ImGui::Button(tr_c("Fechar"));
    return r;
}

void selection_ops_dialog_step(AppState& app, FrameContext& fx) {
    if (!app.selection_ops_dialog) return;
    SelectionOpsWindowResult r;
    // The title changes with the kind but the id does not, so the three windows share one
    // remembered place. With contents not drawn, `r` stays all false and no command runs.
    if (begin_dialog_window(title_of(app.selection_ops_dialog->kind), "selection_ops_dialog"))
        r = selection_ops_window(*app.selection_ops_dialog, app.doc.selection.has_value(),
                                 !app.selection_ops_history.empty());
    end_dialog_window();
    selection_ops_dialog_actions(app, r, fx.time);
}

void selection_ops_dialog_actions(AppState& app, const SelectionOpsWindowResult& r, double time) {
    // Checked here as well as in the step, because this function can be called on its own and
    // reads the record below.
    if (!app.selection_ops_dialog) return;
    bool close = r.close;
    if (r.apply) {
        // The commands receive the whole `app`, so their arguments come from a copy that no change
        // to the record can disturb.
        const SelectionOpsDialogState s = *app.selection_ops_dialog;
        switch (s.kind) {
            // Modify never sets `close`, so its window stays even when no selection is left.
            case SelectionOpsKind::Modify: modify_selection(app, s.op, s.amount, time); break;
            // The window stays for the next Apply (another colour, another width); with no
            // selection left to paint there is nothing more it can do.
            case SelectionOpsKind::Fill:
                // Tested before the command runs: the window closes when the selection was already
                // missing at Apply, not when the command itself removes it.
                if (!app.doc.selection) close = true;
                fill_selection(app, s.colour, time);
                break;
            case SelectionOpsKind::Stroke:
                if (!app.doc.selection) close = true;
                stroke_selection(app, s.colour, s.thickness, s.placement, time);
                break;
        }
    }
    // Has to come before the closing, which empties the history that the undo button depends on.
    if (r.undo) undo_last_selection_modify(app, time);
    if (close) {
        app.selection_ops_dialog.reset();
        // Cleared with the window, so that a window opened later does not start with Modify steps
        // from this one to undo.
        app.selection_ops_history.clear();
    }
}

}  // namespace bw
