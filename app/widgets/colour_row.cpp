// The labelled colour row: label, colour button and on-screen eyedropper on the first line,
// the preset swatches on the second. The eyedropper button only leaves a request naming the
// row; the frame starts the pick, and the picked colour waits under the row's identity
// until the row is drawn again (app/capture/eyedrop_exchange.h).
#include <algorithm>

#include "app/widgets/eyedrop_exchange.h"
#include "app/widgets/colour_widgets.h"
#include "imgui.h"
#include "imgui_internal.h"

namespace bw {
namespace {

constexpr float kSwatchSide = 16, kEyedropperSide = 20;

// The 20 × 20 button; true on a primary click.
bool eyedropper_button() {
    const bool clicked = ImGui::InvisibleButton("##eyedropper", ImVec2(kEyedropperSide, kEyedropperSide));
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    const bool hovered = ImGui::IsItemHovered();
    ImDrawList* d = ImGui::GetWindowDrawList();
    if (hovered) d->AddRectFilled(min, max, ImGui::GetColorU32(ImGuiCol_ButtonHovered), 3.0f);
    draw_eyedropper_icon(d, min, max, hovered ? IM_COL32_WHITE : ImGui::GetColorU32(ImGuiCol_Text));
    // The same in every language: the localisation table has no entry for it.
    if (hovered)
        ImGui::SetTooltip(
            "Conta-gotas: clique aqui e depois em qualquer ponto da tela para pegar a cor. ESC cancela.");
    return clicked;
}

}  // namespace

uint64_t row_eyedropper_id() {
    const ImGuiID id = ImGui::GetID("eyedropper");
    return id != 0 ? id : 1;  // 0 means "no row" to the frame
}

bool colour_row_controls(const char* label, RgbRef rgb) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(label, ImGui::FindRenderedTextEnd(label));
    ImGui::SameLine();
    bool changed = colour_picker_button("colour", rgb);
    ImGui::SameLine();
    const uint64_t id = row_eyedropper_id();
    if (const std::optional<Rgba> picked = take_control_colour(id)) {
        std::copy_n(picked->begin(), 3, rgb.begin());
        changed = true;
    }
    if (eyedropper_button()) post_eyedrop_request(id);
    return changed;
}

bool colour_swatches(RgbRef rgb) {
    bool changed = false;
    const float right = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
    for (size_t i = 0; i < kPresetColours.size(); ++i) {
        // Wrap when the next swatch would pass the available width.
        if (i > 0) {
            ImGui::SameLine();
            if (ImGui::GetCursorScreenPos().x + kSwatchSide > right) ImGui::NewLine();
        }
        const Rgb& c = kPresetColours[i];
        ImGui::PushID(static_cast<int>(i));
        bool clicked = ImGui::InvisibleButton("##swatch", ImVec2(kSwatchSide, kSwatchSide));
        ImGui::PopID();
        const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
        // An open popup (this row's picker) blocks the buttons behind it; the press that
        // closes it still picks the swatch under the pointer. A disabled swatch is never
        // hovered either, and takes no click at all.
        const bool disabled = (ImGui::GetItemFlags() & ImGuiItemFlags_Disabled) != 0;
        if (!clicked && !disabled && ImGui::IsMouseClicked(ImGuiMouseButton_Left) &&
            ImGui::IsMouseHoveringRect(min, max) && !ImGui::IsItemHovered() &&
            ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByPopup))
            clicked = true;
        ImDrawList* d = ImGui::GetWindowDrawList();
        // Through the style's alpha, so that a disabled row is drawn faded like the toolkit's
        // own disabled widgets.
        d->AddRectFilled(min, max, ImGui::GetColorU32(IM_COL32(c[0], c[1], c[2], 255)), 3.0f);
        if (ImGui::IsItemHovered()) d->AddRect(min, max, ImGui::GetColorU32(ImGuiCol_Text), 3.0f, 0, 1.0f);
        if (clicked) {
            std::copy(c.begin(), c.end(), rgb.begin());
            changed = true;
        }
    }
    return changed;
}

bool colour_row(const char* label, RgbRef rgb) {
    ImGui::PushID(label);
    bool changed = colour_row_controls(label, rgb);
    changed |= colour_swatches(rgb);
    ImGui::PopID();
    return changed;
}

}  // namespace bw
