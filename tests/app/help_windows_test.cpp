// The help windows run headless: Dear ImGui without a window or renderer.
#include <gtest/gtest.h>

#include "app/dialogs/help_windows.h"
#include "app/dialogs/text_window.h"
#include "headless_ui.h"
#include "imgui.h"

namespace bw {
namespace {

// The rows bear out these sums: the greatest size is the screen less 40 on each axis, the first
// height is 0.8 of the screen's but at most 640, and the first width is 560 unless the greatest
// width is less. So 500 × 400 gives 460 × 320 at first, and 30 × 30, where the subtraction falls
// below zero, gives 1 for each value.
TEST(TextWindow, SizesFollowTheScreen) {
    struct Case {
        float screen_w, screen_h;
        TextWindowSizes expected;
    };
    const Case cases[] = {
        {1000, 700, {560, 560, 960, 660}},
        {500, 400, {460, 320, 460, 360}},
        {1100, 520, {560, 416, 1060, 480}},
        {2000, 1200, {560, 640, 1960, 1160}},
        {30, 30, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        const TextWindowSizes s = text_window_sizes(c.screen_w, c.screen_h);
        EXPECT_FLOAT_EQ(s.first_w, c.expected.first_w) << c.screen_w;
        EXPECT_FLOAT_EQ(s.first_h, c.expected.first_h) << c.screen_w;
        EXPECT_FLOAT_EQ(s.max_w, c.expected.max_w) << c.screen_w;
        EXPECT_FLOAT_EQ(s.max_h, c.expected.max_h) << c.screen_w;
    }
}

class HelpWindows : public HeadlessUi {
protected:
    // Each NewFrame is paired with a Render. Dear ImGui measures a window's contents in one frame
    // and lays it out from them in the next, so sizes are read after several frames.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            ImGui::NewFrame();
            help_windows(*app_);
            ImGui::Render();
        }
    }
};

TEST_F(HelpWindows, ThreeWindowsOpenTogetherAndStayOpen) {
    app_->about_open = app_->whats_new_open = app_->shortcuts_open = true;
    frames(3);
    EXPECT_TRUE(app_->about_open && app_->whats_new_open && app_->shortcuts_open);
    ImGuiWindow* about = shown("###text_window_about");
    ImGuiWindow* news = shown("###text_window_whats_new");
    ImGuiWindow* keys = shown("###shortcuts_window");
    ASSERT_TRUE(about && news && keys);
    EXPECT_EQ(about->Size.x, 560.0f);
    // 560 × 416 is the first size in the 1100 × 520 row above.
    EXPECT_EQ(about->Size.y, 416.0f);
    EXPECT_EQ(news->Size.x, 560.0f);
    EXPECT_LE(keys->Size.y, 480.0f);

    app_->about_open = false;
    frames(1);
    EXPECT_FALSE(shown("###text_window_about"));
    EXPECT_TRUE(shown("###text_window_whats_new"));
}

TEST_F(HelpWindows, ShortcutsOnAShortScreenScrollInsideTheTable) {
    ImGui::GetIO().DisplaySize = ImVec2(900, 300);
    app_->shortcuts_open = true;
    frames(4);
    ImGuiWindow* keys = shown("###shortcuts_window");
    ASSERT_TRUE(keys);
    // 260 is the screen's 300 less 40.
    EXPECT_LE(keys->Size.y, 260.0f);
    // The window itself does not scroll: the OK button under the table stays in view.
    EXPECT_EQ(keys->ScrollMax.y, 0.0f);
}

}  // namespace
}  // namespace bw
