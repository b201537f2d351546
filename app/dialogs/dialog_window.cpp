#include "app/dialogs/dialog_window.h"

#include <algorithm>
#include <string>

#include "app/settings/ui_text.h"
#include "imgui.h"

namespace bw {

bool begin_dialog_window(const char* title_pt, const char* id, bool* open) {
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(vp->WorkPos.x + vp->WorkSize.x * 0.5f, vp->WorkPos.y + vp->WorkSize.y * 0.5f),
                            ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    const std::string title = std::string(tr(title_pt)) + "###" + id;
    const bool shown = ImGui::Begin(title.c_str(), open,
                                    ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse |
                                        ImGuiWindowFlags_NoSavedSettings);
    // A window that grew after it appeared (an option that adds rows) is moved back inside
    // the main window, so that its buttons stay within reach; one taller than the main window
    // is already cut to it and scrolls.
    const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    const ImVec2 lo = vp->WorkPos;
    const ImVec2 hi(vp->WorkPos.x + vp->WorkSize.x, vp->WorkPos.y + vp->WorkSize.y);
    const ImVec2 fit(std::clamp(pos.x, lo.x, std::max(lo.x, hi.x - size.x)),
                     std::clamp(pos.y, lo.y, std::max(lo.y, hi.y - size.y)));
    if (fit.x != pos.x || fit.y != pos.y) ImGui::SetWindowPos(fit);
    return shown;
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
