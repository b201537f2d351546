/*
 * Draws the selection tool's shape, corner radius and mode, writing into the caller's variables.
 * Both choices go through `choice_row`, which maps a table entry to the stored number. The radius
 * slider sits on the shape's line and is present only for the rectangle.
 */
#include <algorithm>
#include <cmath>

#include "app/widgets/option_widgets.h"
#include "app/panels/tool_options.h"
#include "app/settings/ui_text.h"
#include "imgui.h"

namespace bw {
namespace {

struct Choice {
    uint8_t glyph;
    uint8_t value;
    const char* hint;
};

constexpr Choice kShapes[] = {
    {0, 0, "Retangular (Shift = quadrado)"},
    {1, 1, "Redonda (Shift = círculo)"},
    {2, 2, "Laço: desenhe à mão; ao soltar, fecha em linha reta até o início"},
};

// Glyph numbers run on from the shape table, while the stored values start again at 0.
constexpr Choice kModes[] = {
    {3, 0, "Nova seleção (substitui)"},
    {4, 1, "Soma à seleção atual"},
    {5, 2, "Diminui da seleção atual"},
};

// The label and three buttons on one line. A button drawn after a click in the same frame
// already shows the new value.
void choice_row(const char* label, const Choice (&choices)[3], uint8_t& value, bool night_theme) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(tr_c(label));
    for (const Choice& c : choices) {
        ImGui::SameLine();
        if (icon_choice_button(value == c.value, c.glyph, tr(c.hint), night_theme)) value = c.value;
    }
}

}  // namespace

void selection_options(uint8_t& sel_shape, float& sel_radius, uint8_t& sel_mode, bool night_theme) {
    choice_row("Forma", kShapes, sel_shape, night_theme);
    // Runs for all shapes, even while the slider is hidden. NaN and infinity become 0, as do
    // negatives; there is no upper cap here, so 700 stays 700.
    sel_radius = std::isfinite(sel_radius) ? std::max(sel_radius, 0.0f) : 0.0f;
    // Tested after the shape row, so a click on another shape shows or hides the slider in the
    // same frame.
    if (sel_shape == 0) {
        ImGui::SameLine();
        ImGui::SliderFloat("Raio", &sel_radius, 0.0f, 500.0f, "%.0f");
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("%s", tr_c("Raio dos cantos arredondados, em pixels da imagem (0 = cantos retos)."));
    }
    choice_row("Ao selecionar", kModes, sel_mode, night_theme);
}

}  // namespace bw
