// A Dear ImGui context without a window or renderer, with the interface fonts and the
// night theme, and an application state at its start values: for running the interface
// code of a frame in a test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "app/state/app_state.h"
#include "headless_context.h"
#include "imgui.h"
#include "imgui_internal.h"

namespace bw {

class HeadlessUi : public ::testing::Test {
protected:
    void SetUp() override {
        ui_.emplace();
        app_ = make_app_state(default_preferences());
    }
    void TearDown() override { ui_.reset(); }

    // The window of that name when it was drawn in the last frame, else null.
    static ImGuiWindow* shown(const char* name) {
        ImGuiWindow* w = ImGui::FindWindowByName(name);
        return w && w->Active ? w : nullptr;
    }

    std::optional<test::HeadlessContext> ui_;
    std::unique_ptr<AppState> app_;
};

}  // namespace bw
