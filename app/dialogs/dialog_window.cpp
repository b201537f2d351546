#include "app/dialogs/dialog_window.h"

#include <string>

#include "app/settings/ui_text.h"
#include "imgui.h"

namespace bw {

bool begin_dialog_window(const char* title_pt, const char* id, bool* open) {
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(vp->WorkPos.x + vp->WorkSize.x * 0.5f, vp->WorkPos.y + vp->WorkSize.y * 0.5f),
                            ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    const std::string title = std::string(tr(title_pt)) + "###" + id;
    return ImGui::Begin(title.c_str(), open,
                        ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse |
                            ImGuiWindowFlags_NoSavedSettings);
}

void end_dialog_window() { ImGui::End(); }

bool dialog_button(const std::string& label, bool enabled, const char* hover_pt) {
    ImGui::BeginDisabled(!enabled);
    const bool clicked = ImGui::Button(label.c_str());
    ImGui::EndDisabled();
    if (hover_pt && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("%s", tr_c(hover_pt));
    return clicked;
}

}  // namespace bw
