// The side panel's contents, top to bottom: the layers panel and its rows in a scroll area
// of at most half the panel, then the properties part in a scroll area of its own, or in
// its place the transform panel while a layer transform is open.
#include <algorithm>

#include "app/panels/properties_panel.h"
#include "app/panels/side_panel.h"
#include "app/panels/layers_panel.h"
#include "app/panels/transform_dialog.h"
#include "imgui.h"

namespace bw {

void side_panel(AppState& app, FrameContext& fx) {
    layers_panel(app, fx);
    ImGui::Separator();
    // The rows' own height, within 64 points and half of what is left below the buttons.
    const ImGuiStyle& style = ImGui::GetStyle();
    const float row = std::max(ImGui::GetFrameHeight(), 20.0f) + style.ItemSpacing.y;
    const float rows = static_cast<float>(std::max<size_t>(app.doc.layers.size(), 1));
    const float half = ImGui::GetContentRegionAvail().y / 2;
    const float height = std::max(64.0f, std::min(rows * row + style.WindowPadding.y * 2, half));
    if (ImGui::BeginChild("##layer_rows", ImVec2(0, height), false)) layer_rows(app, fx);
    ImGui::EndChild();
    ImGui::Separator();
    if (ImGui::BeginChild("##properties", ImVec2(0, 0), false)) {
        ImGui::PushItemWidth(120.0f);  // the sliders of the rest of the panel
        if (app.layer_transform)
            transform_dialog(app);
        else
            side_panel_properties(app, fx);
        ImGui::PopItemWidth();
    }
    ImGui::EndChild();
}

}  // namespace bw
