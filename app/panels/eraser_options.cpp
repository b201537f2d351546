#include <array>

#include "app/panels/tool_options.h"
#include "app/settings/theme.h"
#include "app/settings/ui_text.h"
#include "imgui.h"

namespace bw {
namespace {

constexpr float kButtonW = 34.0f, kButtonH = 28.0f, kGlyph = 22.0f;
// The glyph is drawn on a grid of 20 scaled to its 22-point box.
constexpr float kScale = kGlyph / 20.0f;

// The wavy trace of the "only where it passes" mode, at x = 11.5, 12, …, 19.5.
constexpr std::array<float, 17> kWaveY{14.5f,  13.43f, 12.70f, 12.51f, 12.94f, 13.85f, 14.96f, 15.93f, 16.46f,
                                       16.38f, 15.72f, 14.69f, 13.60f, 12.79f, 12.50f, 12.83f, 13.68f};

ImU32 im(ThemeColour c) { return IM_COL32(c.r, c.g, c.b, c.a); }

// The button flips the mode; the glyph shows the mode as it is after the click. True while
// hovered.
bool eraser_mode_button(bool& whole_objects, bool night_theme) {
    const ImVec2 pos = ImGui::GetCursorScreenPos();
    if (ImGui::InvisibleButton("##eraser_mode", ImVec2(kButtonW, kButtonH))) whole_objects = !whole_objects;
    const UiPalette p = palette(night_theme);
    const bool hovered = ImGui::IsItemHovered();
    const ThemeColour fill = ImGui::IsItemActive() ? p.active_fill : hovered ? p.hovered_fill : p.inactive_fill;

    ImDrawList* d = ImGui::GetWindowDrawList();
    d->AddRectFilled(pos, ImVec2(pos.x + kButtonW, pos.y + kButtonH), im(fill), 5.0f);
    const ImVec2 o(pos.x + (kButtonW - kGlyph) / 2, pos.y + (kButtonH - kGlyph) / 2);
    const auto at = [&](float x, float y) { return ImVec2(o.x + x * kScale, o.y + y * kScale); };
    const ImU32 fg = im(p.text);
    constexpr float kStroke = 1.6f;

    if (whole_objects) {
        d->AddCircle(at(15, 14.5f), 4.5f * kScale, fg, 0, kStroke);
    } else {
        std::array<ImVec2, kWaveY.size()> wave;
        for (size_t i = 0; i < wave.size(); ++i) wave[i] = at(11.5f + 0.5f * static_cast<float>(i), kWaveY[i]);
        d->AddPolyline(wave.data(), static_cast<int>(wave.size()), fg, ImDrawFlags_None, kStroke);
    }
    const ImVec2 body[4] = {at(0.8f, 6.8f), at(5.8f, 1.8f), at(14, 10), at(9, 15)};
    // Filled in the button's colour, the body covers the circle where they overlap.
    if (whole_objects) d->AddConvexPolyFilled(body, 4, im(fill));
    d->AddPolyline(body, 4, fg, ImDrawFlags_Closed, kStroke);
    d->AddLine(at(6.2f, 12.2f), at(11.2f, 7.2f), fg, kStroke);
    return hovered;
}

}  // namespace

std::string_view eraser_mode_label(bool whole_objects) {
    return whole_objects ? "Apaga o objeto inteiro" : "Apaga só onde passa";
}

void eraser_options(float& eraser_size, float& eraser_opacity, bool& eraser_objects, bool night_theme) {
    const bool hovered = eraser_mode_button(eraser_objects, night_theme);
    ImGui::SameLine();
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(tr_c(eraser_mode_label(eraser_objects).data()));
    if (hovered) ImGui::SetTooltip("%s", tr_c("Clique para trocar o modo da borracha."));
    ImGui::SliderFloat("Tamanho", &eraser_size, 1.0f, 500.0f, "%.0f", ImGuiSliderFlags_Logarithmic);
    ImGui::SliderFloat("Opacidade %", &eraser_opacity, 1.0f, 100.0f, "%.0f");
}

}  // namespace bw
