/*
 * Draws the colour dialog and runs what its buttons ask for. Each frame the step draws the window,
 * whose controls write straight into the dialog's state, and collects the button presses as flags.
 * The flags are acted on only after the window has ended, so a command or the closing never
 * changes the state while the controls still refer to it.
 */
#include "app/dialogs/colour_dialog.h"

#include <algorithm>
#include <string>

#include "app/commands/colour_commands.h"
#include "app/dialogs/dialog_window.h"
#include "app/settings/ui_text.h"
#include "app/widgets/colour_widgets.h"
#include "imgui.h"

namespace bw {
namespace {

constexpr float kEyedropperSide = 20.0f;

// Edits an 8-bit tolerance through an int copy, since the drag field works on int. Returns true
// only in a frame where the value changed, which the linked row uses to decide when to copy it.
bool tolerance_field(const char* id, uint8_t& value) {
    int v = value;
    ImGui::SetNextItemWidth(70.0f);
    if (!ImGui::DragInt(id, &v, 0.5f, 0, 255, "± %d", ImGuiSliderFlags_AlwaysClamp)) return false;
    // The clamp comes before the narrowing: 300 cast directly to uint8_t would become 44, while
    // here it becomes 255.
    value = static_cast<uint8_t>(std::clamp(v, 0, 255));
    return true;
}

void tolerance_row(ColourDialogState& s) {
    if (s.link_channels) {
        // One field stands for all three channels: with 10, 20 and 30 stored, dragging it from 10
        // to 12 leaves 12 in each.
        if (tolerance_field("##tolerance", s.tolerance_r)) s.tolerance_g = s.tolerance_b = s.tolerance_r;
    } else {
        const char* names[3] = {"R", "G", "B"};
        uint8_t* values[3] = {&s.tolerance_r, &s.tolerance_g, &s.tolerance_b};
        for (int c = 0; c < 3; ++c) {
            if (c > 0) ImGui::SameLine();
            ImGui::AlignTextToFramePadding();
            ImGui::TextUnformatted(names[c]);
            ImGui::SameLine();
            // The three fields share one label, so the channel index keeps their ImGui ids apart;
            // without it they would act as one control.
            ImGui::PushID(c);
            tolerance_field("##tolerance", *values[c]);
            ImGui::PopID();
        }
    }
    ImGui::SameLine();
    ImGui::TextUnformatted("px");
}

// The icon button that arms the canvas eyedropper; highlighted while armed.
void eyedropper_button(ColourDialogState& s) {
    const ImVec2 side(kEyedropperSide, kEyedropperSide);
    if (s.eyedropper_armed) ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
    if (ImGui::Button("##eyedropper", side)) s.eyedropper_armed = !s.eyedropper_armed;
    if (s.eyedropper_armed) ImGui::PopStyleColor();
    // The icon takes its place from the last submitted item, so no other item may come between the
    // button and this call. The hover test below relies on the same thing.
    draw_eyedropper_icon(ImGui::GetWindowDrawList(), ImGui::GetItemRectMin(), ImGui::GetItemRectMax(),
                         ImGui::GetColorU32(ImGuiCol_Text));
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("%s", tr_c("Conta-gotas: clique aqui e depois na imagem. Pega a cor exata do pixel da "
                                     "camada selecionada. ESC cancela."));
}

}  // namespace

// Unticking the last channel therefore ticks all three: with only G on, clicking G gives R, G and
// B on. A comparison with no channels would have nothing to tell colours apart by.
void keep_a_channel_compared(ColourDialogState& s) {
    if (!s.compare_r && !s.compare_g && !s.compare_b) s.compare_r = s.compare_g = s.compare_b = true;
}

ColourWindowResult colour_window(ColourDialogState& s, bool can_apply, bool can_undo, std::string_view cmd) {
    ColourWindowResult r;
    if (ImGui::RadioButton(tr_c("Retirar cor"), !s.select_mode)) s.select_mode = false;
    ImGui::SameLine();
    if (ImGui::RadioButton(tr_c("Selecionar cor"), s.select_mode)) s.select_mode = true;

    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(tr_c("Cor"));
    ImGui::SameLine();
    colour_picker_button("##target_colour", s.target_colour);
    ImGui::SameLine();
    eyedropper_button(s);

    ImGui::Dummy(ImVec2(0, 4));
    tolerance_row(s);
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(tr_c("Comparar os canais:"));
    ImGui::SameLine();
    ImGui::Checkbox("R", &s.compare_r);
    ImGui::SameLine();
    ImGui::Checkbox("G", &s.compare_g);
    ImGui::SameLine();
    ImGui::Checkbox("B", &s.compare_b);
    // Runs in the same frame as the checkboxes and before the apply button, so a click never
    // carries settings with every channel off.
    keep_a_channel_compared(s);

    ImGui::Dummy(ImVec2(0, 4));
    // Drawn after the tolerance row, so a change here switches that row between one and three
    // fields from the next frame.
    ImGui::Checkbox(tr_c("Ligar R, G e B (mesma tolerância)"), &s.link_channels);

    ImGui::Dummy(ImVec2(0, 4));
    if (s.select_mode) {
        const char* modes[3] = {"Nova seleção", "Adicionar seleção", "Subtrair seleção"};
        // The position in `modes` is the stored `combine_mode` value, so reordering the texts
        // would change what each choice does.
        for (uint8_t m = 0; m < 3; ++m) {
            if (m > 0) ImGui::SameLine();
            if (ImGui::RadioButton(tr_c(modes[m]), s.combine_mode == m)) s.combine_mode = m;
        }
        ImGui::TextDisabled("%s", tr_c("Seleciona os pixels da camada selecionada."));
    } else {
        ImGui::TextDisabled("%s", tr_c("Vale para a camada selecionada (e só dentro da seleção, se houver uma)."));
    }

    ImGui::Dummy(ImVec2(0, 6));
    // The mode choices above carry the same texts: the button needs an id of its own.
    r.apply = dialog_button(std::string(tr(s.select_mode ? "Selecionar cor" : "Retirar cor")) + "###apply", can_apply);
    ImGui::SameLine();
    r.undo = dialog_button(tr_fmt("Desfazer  ({cmd}+Z)", {{"cmd", std::string(cmd)}}), can_undo,
                           "Desfaz só o último clique em Retirar cor ou Selecionar cor");
    ImGui::SameLine();
    r.close = ImGui::Button(tr_c("Fechar"));
    return r;
}

void colour_dialog_step(AppState& app, FrameContext& fx) {
    if (!app.colour_dialog) return;
    ColourWindowResult r;
    if (begin_dialog_window("Retirar/Selecionar cor", "colour_dialog"))
        r = colour_window(*app.colour_dialog, app.doc.current_layer.has_value(), !app.colour_click_history.empty(),
                          kCommandKeyName);
    // Called even when the window's body was skipped, because ImGui needs an End for every Begin.
    // In that case `r` keeps its false defaults and no action runs.
    end_dialog_window();
    colour_dialog_actions(app, r, fx.time);
}

void colour_dialog_actions(AppState& app, const ColourWindowResult& r, double time) {
    if (!app.colour_dialog) return;
    if (r.apply) {
        // A copy, so the command works on fixed settings even if it changes the dialog's state in
        // `app`.
        const ColourDialogState settings = *app.colour_dialog;
        if (settings.select_mode)
            select_by_colour(app, settings, time);
        else
            remove_by_colour(app, settings, time);
    }
    if (r.undo) undo_last_colour_click(app, time);
    // Closing comes last because it drops the state and the click list that the two actions above
    // use. Clearing the list does not touch the document: its recorded steps stay there for the
    // general undo.
    if (r.close) {
        app.colour_dialog.reset();
        app.colour_click_history.clear();
    }
}

}  // namespace bw
