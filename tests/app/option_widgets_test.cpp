/*
 * Checks the arithmetic behind the option widgets, then draws them in Dear ImGui frames without a
 * window. The first tests call plain functions: opacity conversion, the direction dial's angle and
 * preview colours, and the corner radius limits of a shape. The WidgetFrame tests need a running
 * frame, since they look at draw commands and at limits that hold for one frame only.
 */
#include "app/widgets/option_widgets.h"

#include <gtest/gtest.h>

#include <cmath>

#include "headless_ui.h"
#include "imgui.h"

namespace bw {
namespace {

TEST(OpacitySlider, PercentAndAlpha) {
    EXPECT_NEAR(alpha_to_percent(128), 50.2f, 0.01f);
    EXPECT_EQ(percent_to_alpha(50), 128) << "round(127.5)";
    EXPECT_EQ(percent_to_alpha(0), 0);
    EXPECT_EQ(percent_to_alpha(100), 255);
    EXPECT_EQ(percent_to_alpha(150), 255);
    // All 256 alpha values survive the trip through percent, so showing a value and reading it
    // back never shifts it.
    for (int a = 0; a <= 255; ++a) EXPECT_EQ(percent_to_alpha(alpha_to_percent(static_cast<uint8_t>(a))), a);
}

TEST(DirectionDial, ThePointerSetsTheAngle) {
    const float r = 20;
    // Builds a point r away from the centre at the dial's angle: 0° is below and, with y running
    // down, angles grow clockwise, so 90° is left and 270° right.
    const auto towards = [&](float degrees) {
        const float rad = degrees * 3.14159265f / 180;
        return PointF{-std::sin(rad) * r, std::cos(rad) * r};
    };
    EXPECT_EQ(dial_angle_at({r, 0}, false), 270.0f) << "right of the centre";
    EXPECT_EQ(dial_angle_at({0, r}, false), 0.0f) << "below";
    EXPECT_EQ(dial_angle_at({-r, 0}, false), 90.0f);
    // With the flag set the angle snaps, here from 100 to 105, in line with steps of 15°; without
    // it, it rounds to whole degrees.
    EXPECT_EQ(dial_angle_at(towards(100), true), 105.0f);
    EXPECT_EQ(dial_angle_at(towards(359.7f), false), 0.0f) << "360 wraps to 0";
    EXPECT_EQ(dial_angle_at(towards(33.4f), false), 33.0f);
    EXPECT_FALSE(dial_angle_at({2, 2}, false)) << "within 3 points of the centre";
}

TEST(DirectionDial, ThePreviewRunsFromColourOneAlongTheAngle) {
    const Rgba black{0, 0, 0, 255}, white{255, 255, 255, 255};
    // 0°: colour 1 at the top. Row 0's centre is 24 points above the centre: t = 0.5 − 24/52.
    EXPECT_EQ(dial_cell_colour(black, white, 0, 50, 0, 6)[0], 10);
    // Row 12 lies 24 points below the centre: t = 0.5 + 24/52 ≈ 0.96, and t × 255 rounds to 245.
    EXPECT_EQ(dial_cell_colour(black, white, 0, 50, 12, 6)[0], 245);
    EXPECT_EQ(dial_cell_colour(black, white, 0, 50, 6, 0), dial_cell_colour(black, white, 0, 50, 6, 12));
    // 90°: colour 1 at the right.
    EXPECT_GT(dial_cell_colour(black, white, 90, 50, 6, 0)[0], 200);
    // The midpoint slides the ramp as the gradient layer does: 100 % stops halfway.
    EXPECT_LE(dial_cell_colour(black, white, 0, 100, 12, 6)[0], 128);
}

TEST(RadiusLimits, FollowTheSelectedRectangle) {
    ShapeObject rect;
    rect.tool = Tool::Rectangle;
    rect.a = {10, 10};
    rect.b = {40, 11};
    // The limit is half the shorter side; for 30 × 1 that would be 0.5, so it is held at 1.
    EXPECT_EQ(radius_limits(rect), (RadiusLimits{1.0f, 500.0f})) << "a 1-pixel-high rectangle";
    rect.b = {30, 14};
    rect.style.square = true;
    // The drag measures 20 × 4, which alone would give 2; the square style takes the longer side
    // for both.
    EXPECT_EQ(radius_limits(rect).rect, 10.0f) << "squared to 20 × 20";
    ShapeObject arrow;
    arrow.tool = Tool::Arrow;
    EXPECT_EQ(radius_limits(arrow), RadiusLimits{});
}

// Dear ImGui without a window: the icons' draw commands and the per-frame limits.
class WidgetFrame : public HeadlessUi {
protected:
    void begin() {
        ImGui::NewFrame();
        ImGui::Begin("widgets");
    }
    void end() {
        ImGui::End();
        ImGui::Render();
    }
};

TEST_F(WidgetFrame, EveryToolButTheEyedropperPaintsAnIcon) {
    begin();
    ImDrawList* d = ImGui::GetWindowDrawList();
    for (int t = 0; t <= 11; ++t) {
        // An icon that draws anything adds vertices, so the buffer's growth is the proof.
        const int before = d->VtxBuffer.Size;
        const ImVec2 at = ImGui::GetCursorScreenPos();  // text outside the window's clip is culled
        paint_tool_icon(d, PointF{at.x, at.y}, Rgba{255, 255, 255, 255}, static_cast<Tool>(t));
        if (static_cast<Tool>(t) == Tool::Eyedropper)
            EXPECT_EQ(d->VtxBuffer.Size, before);
        else
            EXPECT_GT(d->VtxBuffer.Size, before) << t;
    }
    end();
}

TEST_F(WidgetFrame, RadiusLimitsLastOneFrame) {
    ShapeObject rect;
    rect.tool = Tool::Rectangle;
    // With a width of 8 the limit is 4. The text limit is kept apart and stays at 500.
    rect.b = {8, 30};
    begin();
    EXPECT_EQ(radius_limit_rect(), 500.0f);
    set_radius_limits(rect);
    EXPECT_EQ(radius_limit_rect(), 4.0f);
    EXPECT_EQ(radius_limit_text(), 500.0f);
    end();
    begin();
    EXPECT_EQ(radius_limit_rect(), 500.0f) << "an earlier frame's limit reads as missing";
    end();
}

}  // namespace
}  // namespace bw
