#include "app/platform/window.h"
#include "imgui.h"

int main(int, char**) {
    bw::platform::WindowOptions options;
    return bw::platform::run_window(options, [] {
        const ImGuiViewport* vp = ImGui::GetMainViewport();
        ImGui::SetNextWindowPos(vp->WorkPos);
        ImGui::SetNextWindowSize(vp->WorkSize);
        ImGui::Begin("canvas", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
        ImGui::TextUnformatted("Brushwright");
        ImGui::End();
    });
}
