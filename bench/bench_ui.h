// A Dear ImGui context without a window or renderer, with the interface fonts and the night
// theme, for the benchmarks that run interface code: made at the start of a benchmark and
// destroyed at its end.
#pragma once

#include "app/fonts.h"
#include "app/theme.h"
#include "imgui.h"

namespace bw::bench {

class HeadlessUi {
public:
    HeadlessUi() : ctx_(ImGui::CreateContext()) {
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(1600, 900);
        io.DeltaTime = 1.0f / 60;
        load_interface_fonts(*io.Fonts, shrunk_text_size(kToolkitTextSize));
        unsigned char* pixels;
        int w, h;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        apply_ui_theme(ImGui::GetStyle(), true);
    }
    ~HeadlessUi() { ImGui::DestroyContext(ctx_); }
    HeadlessUi(const HeadlessUi&) = delete;
    HeadlessUi& operator=(const HeadlessUi&) = delete;

private:
    ImGuiContext* ctx_;
};

}  // namespace bw::bench
