// The canvas and the panel button inside a headless interface frame: a click on the canvas
// takes the keyboard from a text field, the hidden side panel comes back with its button.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "app/canvas/canvas_view.h"
#include "app/shell/frame.h"
#include "core/render/layer_ops.h"
#include "headless_ui.h"
#include "imgui.h"
#include "imgui_internal.h"

namespace bw {
namespace {

// Adds one frame context and one text buffer that last across frames, so a test can act in one
// frame and read what a later one left in `fx_`.
class CanvasUi : public HeadlessUi {
protected:
    FrameContext fx_;
    char text_[32] = "Fundo";

    // The base set-up has to come first, because the lines after it write through `app_`.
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
        // Input is written before `NewFrame`, which is where ImGui turns it into hover, press and
        // release for the whole frame.
        io.MousePos = at;
        io.MouseDown[0] = down;
        ImGui::NewFrame();
        frame_ui(*app_, fx_);
        ImGui::SetNextWindowPos(ImVec2(800, 200));
        ImGui::Begin("field");
        ImGui::InputText("##name", text_, sizeof text_);
        ImGui::End();
        // Runs once the field window is complete but before `Render` closes the frame, after which
        // nothing more can be drawn into it.
        frame_after_ui(*app_, fx_);
        ImGui::Render();
    }
    // ImGui finds a press by comparing the button with the frame before, so the pointer first
    // arrives with the button up. The last frame repeats the released state, since `WantTextInput`
    // is worked out at `NewFrame` from what the widgets asked for one frame earlier.
    void click(ImVec2 at) {
        frame(at, false);
        frame(at, true);
        frame(at, false);
        frame(at, false);
    }
};

TEST_F(CanvasUi, AClickOnTheCanvasTakesTheKeyboardFromATextField) {
    // The window has to be drawn once before it can be found and its position read.
    frame(ImVec2(0, 0), false);
    ImGuiWindow* field = shown("field");
    ASSERT_TRUE(field);
    click(ImVec2(field->Pos.x + 30, field->Pos.y + 30));
    // Without this the last check would also pass if the field had never had the keyboard.
    ASSERT_TRUE(ImGui::GetIO().WantTextInput) << "the field is being edited";
    const ScreenRect& c = app_->canvas_rect;
    click(ImVec2((c.min.x + c.max.x) / 2, (c.min.y + c.max.y) / 2));
    EXPECT_FALSE(ImGui::GetIO().WantTextInput);
}

TEST_F(CanvasUi, TheHiddenPanelsButtonBringsItBack) {
    app_->side_panel_visible = false;
    // Two frames, as ImGui can keep a new window hidden for its first frame while it measures the
    // contents.
    frame(ImVec2(0, 0), false);
    frame(ImVec2(0, 0), false);
    ImGuiWindow* strip = shown("##show_panel");
    ASSERT_TRUE(strip);
    const ImVec2 centre(strip->Pos.x + 12, strip->Pos.y + 12);
    frame(centre, false);
    frame(centre, false);
    // ImGui gives this name to the first tooltip window.
    EXPECT_TRUE(shown("##Tooltip_00")) << "the hover text";
    click(centre);
    EXPECT_TRUE(app_->side_panel_visible);
}

TEST_F(CanvasUi, ShownAntsMoveOverTheFinishedFrameWithoutAFrameOfTheInterface) {
    Document& d = app_->doc;
    // One byte per pixel, 200 × 100 = 20000 bytes of 255, selects the whole page, so the outline
    // runs along the page's edge. The `size_t` makes the product wider than the 32-bit sides.
    set_selection_from_mask(d, std::vector<uint8_t>(size_t{d.width} * d.height, 255), d.width, d.height);
    // A window over the middle of the selection's top edge.
    ImVec2 over(800, 200);
    // Captures by reference, so changing `over` between calls moves the window. Both outputs are
    // reset first, so what is read afterwards comes from the last run alone.
    const auto run = [&] {
        fx_.repaint_in = std::numeric_limits<double>::infinity();
        fx_.live_overlay.reset();
        ImGui::GetIO().MousePos = ImVec2(0, 0);
        ImGui::NewFrame();
        frame_ui(*app_, fx_);
        ImGui::SetNextWindowPos(over);
        ImGui::SetNextWindowSize(ImVec2(120, 60));
        ImGui::Begin("over the edge");
        ImGui::TextUnformatted("Fundo");
        ImGui::End();
        frame_after_ui(*app_, fx_);
        ImGui::Render();
    };
    // The first run lays out the canvas; only then can page coordinates be turned into screen
    // points.
    run();
    const PointF top = canvas_view(*app_).to_screen({d.width / 2.0f, 0});
    // Half of the 120 × 60 window is taken off each way, which centres it on the middle of the top
    // edge.
    over = ImVec2(top.x - 60, top.y - 30);
    run();
    run();
    EXPECT_TRUE(std::isinf(fx_.repaint_in)) << "no frame of the interface is asked for the ants";
    ASSERT_TRUE(fx_.live_overlay) << "the ants are handed to the window layer";
    EXPECT_DOUBLE_EQ(fx_.live_overlay->interval, 0.04);
    ImGuiWindow* cover = shown("over the edge");
    ASSERT_TRUE(cover);

    // Draws the overlay into a list of its own, with no interface frame open. The clip rectangle
    // and texture are pushed by hand because no window has set them for this list. The result is
    // vertex positions, several to a dash.
    const auto ants = [&] {
        ImDrawList list(ImGui::GetDrawListSharedData());
        list._ResetForNewFrame();
        list.PushClipRectFullScreen();
        list.PushTextureID(ImGui::GetIO().Fonts->TexID);
        fx_.live_overlay->draw(list);
        std::vector<std::pair<float, float>> corners;
        for (const ImDrawVert& v : list.VtxBuffer) corners.emplace_back(v.pos.x, v.pos.y);
        return corners;
    };
    const std::vector<std::pair<float, float>> now = ants();
    ASSERT_GT(now.size(), 400u) << "dashes all round the page";
    size_t on_top_edge = 0;
    for (const auto& [x, y] : now) {
        EXPECT_FALSE(x > cover->Pos.x && x < cover->Pos.x + cover->Size.x && y > cover->Pos.y &&
                     y < cover->Pos.y + cover->Size.y)
            << "a dash over the window at " << x << "," << y;
        // Adds one for each vertex within a point of the top edge. This proves that the edge still
        // has dashes beside the window, so the check above does not pass merely for want of any.
        on_top_edge += std::abs(y - std::round(top.y)) <= 1;
    }
    EXPECT_GT(on_top_edge, 20u);
    // Moving the start back makes 125 ms more seem to have passed: 1.75 points in 0.125 s is 14
    // points a second. The same overlay is drawn again, so it has to read the time when it draws.
    app_->start_instant -= std::chrono::milliseconds(125);  // 1.75 points further on
    EXPECT_NE(ants(), now) << "the ants move";
}

}  // namespace
}  // namespace bw
