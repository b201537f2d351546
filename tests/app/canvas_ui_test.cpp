// The canvas and the panel button inside a headless interface frame: a click on the canvas
// takes the keyboard from a text field, the hidden side panel comes back with its button.
#include <gtest/gtest.h>

#include "app/shell/frame.h"
#include "headless_ui.h"
#include "imgui.h"
#include "imgui_internal.h"

namespace bw {
namespace {

class CanvasUi : public HeadlessUi {
protected:
    FrameContext fx_;
    char text_[32] = "Fundo";

    void SetUp() override {
        HeadlessUi::SetUp();
        Document& d = app_->doc;
        d.width = 200;
        d.height = 100;
    }
    // One frame with the pointer at `at`, the primary button held or not, and a text field
    // in a window of its own at the right.
    void frame(ImVec2 at, bool down) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = at;
        io.MouseDown[0] = down;
        ImGui::NewFrame();
        frame_ui(*app_, fx_);
        ImGui::SetNextWindowPos(ImVec2(800, 200));
        ImGui::Begin("field");
        ImGui::InputText("##name", text_, sizeof text_);
        ImGui::End();
        frame_after_ui(*app_, fx_);
        ImGui::Render();
    }
    void click(ImVec2 at) {
        frame(at, false);
        frame(at, true);
        frame(at, false);
        frame(at, false);
    }
};

TEST_F(CanvasUi, AClickOnTheCanvasTakesTheKeyboardFromATextField) {
    frame(ImVec2(0, 0), false);
    ImGuiWindow* field = shown("field");
    ASSERT_TRUE(field);
    click(ImVec2(field->Pos.x + 30, field->Pos.y + 30));
    ASSERT_TRUE(ImGui::GetIO().WantTextInput) << "the field is being edited";
    const ScreenRect& c = app_->canvas_rect;
    click(ImVec2((c.min.x + c.max.x) / 2, (c.min.y + c.max.y) / 2));
    EXPECT_FALSE(ImGui::GetIO().WantTextInput);
}

TEST_F(CanvasUi, TheHiddenPanelsButtonBringsItBack) {
    app_->side_panel_visible = false;
    frame(ImVec2(0, 0), false);
    frame(ImVec2(0, 0), false);
    ImGuiWindow* strip = shown("##show_panel");
    ASSERT_TRUE(strip);
    const ImVec2 centre(strip->Pos.x + 12, strip->Pos.y + 12);
    frame(centre, false);
    frame(centre, false);
    EXPECT_TRUE(shown("##Tooltip_00")) << "the hover text";
    click(centre);
    EXPECT_TRUE(app_->side_panel_visible);
}

}  // namespace
}  // namespace bw
