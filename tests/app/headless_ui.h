// A Dear ImGui context without a window or renderer, with the interface fonts and the
// night theme, and an application state at its start values: for running the interface
// code of a frame in a test.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/app_state.h"
#include "app/fonts.h"
#include "app/theme.h"
#include "imgui.h"
#include "imgui_internal.h"

namespace bw {

class HeadlessUi : public ::testing::Test {
protected:
    void SetUp() override {
        ctx_ = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(1100, 520);
        io.DeltaTime = 1.0f / 60;
        load_interface_fonts(*io.Fonts, shrunk_text_size(kToolkitTextSize));
        unsigned char* pixels;
        int w, h;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        apply_ui_theme(ImGui::GetStyle(), true);
        app_ = make_app_state(default_preferences());
    }
    void TearDown() override { ImGui::DestroyContext(ctx_); }

    // The window of that name when it was drawn in the last frame, else null.
    static ImGuiWindow* shown(const char* name) {
        ImGuiWindow* w = ImGui::FindWindowByName(name);
        return w && w->Active ? w : nullptr;
    }

    ImGuiContext* ctx_ = nullptr;
    std::unique_ptr<AppState> app_;
};

}  // namespace bw
