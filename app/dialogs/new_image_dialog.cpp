/*
 * Draws the New image window and edits its state in place, so choices last from frame to frame
 * while the answer carries just this frame's buttons. `new_image_window` chooses between the
 * notebook half and the sized-image half. Width, height and `size_preset` have to move together:
 * the index names a table entry while the size came from it, and is -1 once the size was typed,
 * dragged or taken from the clipboard.
 */
#include "app/dialogs/new_image_dialog.h"

#include <algorithm>
#include <cfloat>

#include "app/dialogs/dialog_window.h"
#include "app/widgets/option_widgets.h"
#include "app/settings/ui_text.h"
#include "app/widgets/colour_widgets.h"
#include "imgui.h"

namespace bw {
namespace {

const ImVec2 kSwatchSize{64.0f, 44.0f};
constexpr float kMinWidth = 300.0f;

// Ignores the fourth byte, so a swatch is painted at full strength whatever alpha its colour has.
ImU32 opaque(Rgba c) { return IM_COL32(c[0], c[1], c[2], 255); }

void paper_swatches(NewImageDialogState& s) {
    ImDrawList* draw = ImGui::GetWindowDrawList();
    for (uint32_t i = 0; i < kPaperColours.size(); ++i) {
        if (i > 0) ImGui::SameLine();
        // The buttons share one label; the pushed index is what tells their ids apart.
        ImGui::PushID(static_cast<int>(i));
        // The button takes the click and reserves the space, then the draw list paints over its
        // rectangle. Storing the index before the outline is drawn moves the highlight in the same
        // frame.
        if (ImGui::InvisibleButton("##paper", kSwatchSize)) s.paper_index = i;
        const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
        draw->AddRectFilled(a, b, opaque(kPaperColours[i].colour), 4.0f);
        if (i == s.paper_index)
            draw->AddRect(a, b, IM_COL32(80, 160, 255, 255), 4.0f, 0, 3.0f);
        else
            draw->AddRect(a, b, IM_COL32(110, 110, 110, 255), 4.0f, 0, 1.0f);
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", tr_c(kPaperColours[i].name));
        ImGui::PopID();
    }
}

void size_preset_row(NewImageDialogState& s) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(tr_c("Tamanho"));
    ImGui::SameLine();
    ImGui::SetNextItemWidth(220.0f);
    // Leaves early when the list is closed, since `EndCombo` may be called only after a
    // `BeginCombo` that returned true.
    if (!ImGui::BeginCombo("##new_preset", size_preset_label(s.size_preset).c_str())) return;
    if (s.clipboard_size) {
        const auto [cw, ch] = *s.clipboard_size;
        const std::string entry =
            tr_fmt("Área de transferência ({cw}×{ch})", {{"cw", std::to_string(cw)}, {"ch", std::to_string(ch)}});
        if (ImGui::Selectable(entry.c_str(), false)) {
            s.width = cw;
            s.height = ch;
            // A clipboard size belongs to no table entry, so the combo reads as custom even when
            // the numbers equal a preset's.
            s.size_preset = -1;
        }
    }
    for (int32_t i = 0; i < static_cast<int32_t>(kSizePresets.size()); ++i)
        if (ImGui::Selectable(kSizePresets[i].name, s.size_preset == i)) choose_size_preset(s, i);
    ImGui::EndCombo();
}

bool size_field(const char* id, uint32_t& value) {
    ImGui::SetNextItemWidth(90.0f);
    // `AlwaysClamp` holds typed numbers to the limits too; without it they would bind dragging
    // alone.
    return ImGui::DragScalar(id, ImGuiDataType_U32, &value, 1.0f, &kNewImageMinSide, &kNewImageMaxSide, "%u",
                             ImGuiSliderFlags_AlwaysClamp);
}

void size_fields_row(NewImageDialogState& s) {
    // The fields edit copies, and the setter runs only on a change. Calling it in every frame
    // would reset `size_preset` to -1 and lose the chosen preset's name.
    uint32_t w = s.width, h = s.height;
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(tr_c("Largura"));
    ImGui::SameLine();
    bool changed = size_field("##new_width", w);
    ImGui::SameLine();
    ImGui::TextUnformatted(tr_c("Altura"));
    ImGui::SameLine();
    // `|=` evaluates its right side even when the width has changed; with `||` the height field
    // would not be drawn in that frame.
    changed |= size_field("##new_height", h);
    ImGui::SameLine();
    ImGui::TextUnformatted(tr_c("px"));
    if (changed) set_new_image_size(s, w, h);
}

void gradient_direction_row(NewImageDialogState& s) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(tr_c("Direção"));
    ImGui::SameLine();
    ImGui::SetNextItemWidth(70.0f);
    ImGui::DragFloat("##new_angle", &s.gradient_angle, 1.0f, 0.0f, 359.0f, "%.0f°", ImGuiSliderFlags_AlwaysClamp);
    ImGui::SameLine();
    gradient_direction_dial(s.colour_1, s.colour_2, s.gradient_angle, s.gradient_mid);
    ImGui::SameLine();
    ImGui::TextUnformatted(tr_c("0° = cor 1 em cima"));
}

void new_image_background(NewImageDialogState& s) {
    // Transparent greys out the whole background block but leaves its values alone, so unticking
    // it brings the former colours and gradient back.
    ImGui::BeginDisabled(s.transparent);
    ImGui::Checkbox(tr_c("Degradê"), &s.gradient);
    if (s.gradient) {
        colour_row("Cor 1 (topo)", s.colour_1);
        opacity_slider(s.colour_1);
        colour_row("Cor 2 (base)", s.colour_2);
        opacity_slider(s.colour_2);
        gradient_direction_row(s);
        ImGui::SliderFloat("Ponto médio", &s.gradient_mid, 0.0f, 100.0f, "%.0f%%", ImGuiSliderFlags_AlwaysClamp);
    } else {
        colour_row(tr_c("Cor"), s.colour_1);
    }
    // The percent is read from colour 1 in each frame, while a move writes both alphas. If the two
    // differ, the slider shows the first, and moving it makes them equal.
    float opacity = alpha_to_percent(s.colour_1[3]);
    if (ImGui::SliderFloat("Opacidade %", &opacity, 0.0f, 100.0f, "%.0f")) set_background_opacity(s, opacity);
    ImGui::EndDisabled();
}

NewImageAnswer create_cancel_row() {
    NewImageAnswer a;
    a.create = ImGui::Button(tr_c("Criar"));
    ImGui::SameLine();
    a.cancel = ImGui::Button(tr_c("Cancelar"));
    return a;
}

}  // namespace

std::string size_preset_label(int32_t preset) {
    if (preset >= 0 && preset < static_cast<int32_t>(kSizePresets.size())) return kSizePresets[preset].name;
    return std::string(tr("Personalizado"));
}

void choose_size_preset(NewImageDialogState& s, int32_t preset) {
    if (preset < 0 || preset >= static_cast<int32_t>(kSizePresets.size())) return;
    // Written directly, because `set_new_image_size` would mark the size as custom. Preset 4, for
    // example, stores 800, 600 and index 4.
    s.width = kSizePresets[preset].width;
    s.height = kSizePresets[preset].height;
    s.size_preset = preset;
}

void set_new_image_size(NewImageDialogState& s, int64_t width, int64_t height) {
    // Clamped in 64 bits before narrowing: -5 becomes 1 and 20000 becomes 10000. Narrowed first,
    // -5 would wrap to 4294967291 and end at 10000.
    s.width = static_cast<uint32_t>(std::clamp<int64_t>(width, kNewImageMinSide, kNewImageMaxSide));
    s.height = static_cast<uint32_t>(std::clamp<int64_t>(height, kNewImageMinSide, kNewImageMaxSide));
    s.size_preset = -1;
}

void set_background_opacity(NewImageDialogState& s, float percent) {
    // One rounded byte goes to both colours: 25 % is 63.75, stored as 64.
    const uint8_t alpha = percent_to_alpha(percent);
    s.colour_1[3] = alpha;
    s.colour_2[3] = alpha;
}

NewImageAnswer new_image_window(NewImageDialogState& s) {
    // Stays all false when the window's contents are not drawn, so such a frame reports no button.
    NewImageAnswer answer;
    bool open = true;
    // A width from the first frame on: the colour row's swatches wrap to the width, and a window
    // that first measured them one a line would be centred on that height.
    ImGui::SetNextWindowSizeConstraints(ImVec2(kMinWidth, 0.0f), ImVec2(FLT_MAX, FLT_MAX));
    if (begin_dialog_window("Nova imagem", "new_image", &open)) {
        ImGui::Checkbox(tr_c("Caderno (tela sem limite, com grade)"), &s.notebook);
        if (s.notebook) {
            ImGui::Dummy(ImVec2(0, 4));
            ImGui::TextUnformatted(tr_c("Cor do fundo"));
            paper_swatches(s);
            // The index is limited for the lookup only: with five colours, an index of 7 shows the
            // last name, while no swatch is outlined.
            ImGui::TextUnformatted(tr_c(kPaperColours[std::min<size_t>(s.paper_index, kPaperColours.size() - 1)].name));
        } else {
            size_preset_row(s);
            size_fields_row(s);
            ImGui::Checkbox(tr_c("Transparente (sem cor de fundo)"), &s.transparent);
            new_image_background(s);
        }
        ImGui::Dummy(ImVec2(0, 8));
        answer = create_cancel_row();
    }
    end_dialog_window();
    // Tested outside the contents block, so the title bar's close button counts as Cancel even in
    // a frame that draws no contents.
    if (!open) answer.cancel = true;
    return answer;
}

}  // namespace bw
