// The painted eyedropper icon: bulb, tube, grip ring and tip on a 20-unit grid scaled by
// the rectangle's width; line widths and the bulb's radius stay in pixels.
#include "app/widgets/colour_widgets.h"
#include "imgui.h"

namespace bw {

void draw_eyedropper_icon(ImDrawList* draw, ImVec2 min, ImVec2 max, uint32_t colour) {
    const float s = (max.x - min.x) / 20.0f;
    const auto at = [&](float x, float y) { return ImVec2(min.x + x * s, min.y + y * s); };
    draw->AddCircleFilled(at(14.5f, 5.5f), 3.2f, colour);
    draw->AddLine(at(12, 8), at(6, 14), colour, 3.2f);
    draw->AddLine(at(10, 6), at(14, 10), colour, 1.6f);
    draw->AddLine(at(6, 14), at(3.5f, 16.5f), colour, 1.3f);
}

}  // namespace bw
