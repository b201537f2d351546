// The small button that shows or hides the side panel: a 24-point square with a pencil,
// filled while the panel is shown.
#include "app/panels/panel_toggle_button.h"
#include "app/settings/ui_text.h"
#include "imgui.h"

namespace bw {

bool panel_toggle_button(bool open) {
    // The invisible button supplies the layout space, the id and the click; the rest is painted
    // over its rectangle. The hover fill has to be drawn before the strokes, or it would cover
    // them.
    const ImVec2 size(24.0f, 24.0f);
    const bool clicked = ImGui::InvisibleButton("##panel_toggle", size);
    const bool hovered = ImGui::IsItemHovered();
    if (hovered) ImGui::SetTooltip("%s", tr_c(open ? "Recolher o painel" : "Mostrar o painel"));
    const ImVec2 lo = ImGui::GetItemRectMin(), hi = ImGui::GetItemRectMax();
    ImDrawList* draw = ImGui::GetWindowDrawList();
    if (hovered) draw->AddRectFilled(lo, hi, ImGui::GetColorU32(ImGuiCol_ButtonHovered), 6.0f);
    const ImVec2 c((lo.x + hi.x) / 2, (lo.y + hi.y) / 2);
    const auto at = [&](float dx, float dy) { return ImVec2(c.x + dx, c.y + dy); };
    const ImU32 ink = ImGui::GetColorU32(ImGuiCol_Text);
    const float stroke = 1.6f;
    // Offsets from the centre, in points: a square of side about 6 turned by 30 degrees. The first
    // line below runs along its lower edge, and the second leaves that line's midpoint, (1,
    // -1.72), at a right angle.
    const ImVec2 square[4] = {at(1.42f, -8.38f), at(6.58f, -5.38f), at(3.58f, -0.22f), at(-1.58f, -3.22f)};
    if (open) draw->AddConvexPolyFilled(square, 4, ink);
    draw->AddPolyline(square, 4, ink, ImDrawFlags_Closed, stroke);
    draw->AddLine(at(-4.16f, -4.72f), at(6.16f, 1.28f), ink, stroke);
    draw->AddLine(at(1.0f, -1.72f), at(-4.5f, 7.74f), ink, stroke);
    return clicked;
}

}  // namespace bw
