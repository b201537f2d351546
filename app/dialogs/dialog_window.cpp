#include "app/dialogs/dialog_window.h"

#include <string>

#include "app/ui_text.h"
#include "core/base/numeric.h"
#include "imgui.h"

namespace bw {

bool begin_dialog_window(const char* title_pt, const char* id) {
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(vp->WorkPos.x + vp->WorkSize.x * 0.5f, vp->WorkPos.y + vp->WorkSize.y * 0.5f),
                            ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    const std::string title = std::string(tr(title_pt)) + "###" + id;
    return ImGui::Begin(title.c_str(), nullptr,
                        ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse |
                            ImGuiWindowFlags_NoSavedSettings);
}

void end_dialog_window() { ImGui::End(); }

bool dialog_colour_button(const char* id, Rgba& colour) {
    float rgb[3] = {colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f};
    if (!ImGui::ColorEdit3(id, rgb, ImGuiColorEditFlags_NoInputs | ImGuiColorEditFlags_NoLabel)) return false;
    for (int c = 0; c < 3; ++c) colour[c] = round_to_byte(rgb[c] * 255.0f);
    return true;
}

}  // namespace bw
