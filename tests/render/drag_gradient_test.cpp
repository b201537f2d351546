/*
 * Checks the gradient from its position formula up to rendered pixels and their selection
 * weighting. The drag is given as a start point and an offset from it, and pixels are sampled at
 * their centres.
 */
#include "core/render/drag_gradient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "test_layers.h"

namespace bw {
namespace {

using testing::pixel_of;

TEST(DragGradient, TheMidpointSlidesOneStraightRamp) {
    struct Case {
        float t, mid, expected;
    };
    // With the midpoint m as a fraction, a value above one half gives t × 0.5 / m, so 1.0 at 80
    // becomes 0.625; below it the ramp is mirrored, so 0.0 at 20 becomes 1 − 0.5 / 0.8 = 0.375.
    // Values out of range are clamped to 0 or 100, but NaN and infinity count as 50.
    const Case cases[] = {
        {0.3f, 50, 0.3f},    {1.0f, 80, 0.625f},  {0.0f, 20, 0.375f}, {1.0f, 100, 0.5f},
        {0.0f, 0, 0.5f},     {0.5f, -30, 0.75f},  {0.4f, 250, 0.2f},
        {0.4f, std::numeric_limits<float>::quiet_NaN(), 0.4f},
        {0.4f, std::numeric_limits<float>::infinity(), 0.4f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(gradient_blend_position(c.t, c.mid), c.expected) << "t " << c.t << " mid " << c.mid;
}

TEST(DragGradient, RunsAlongTheDragAndHoldsAtBothEnds) {
    const Rgba black{0, 0, 0, 255}, white{255, 255, 255, 255};
    const PixelBuffer g = render_drag_gradient(10, 3, PointF{2, 0}, PointF{4, 0}, black, white, 50, nullptr);
    EXPECT_EQ(pixel_of(g, 0, 1), black);
    EXPECT_EQ(pixel_of(g, 9, 1), white);
    // Pixel 3's centre is 1.5 pixels along a 4-pixel drag: round(255 × 0.375) = 96.
    EXPECT_EQ(pixel_of(g, 3, 0), (Rgba{96, 96, 96, 255}));
    EXPECT_EQ(pixel_of(g, 3, 2), pixel_of(g, 3, 0)) << "perpendicular to the drag nothing changes";

    // The last centre lies at 9.5 / 10, halved to 0.475, and 255 × 0.475 rounds to 121.
    const PixelBuffer mid100 = render_drag_gradient(10, 1, PointF{0, 0}, PointF{10, 0}, black, white, 100, nullptr);
    EXPECT_EQ(pixel_of(mid100, 9, 0), (Rgba{121, 121, 121, 255})) << "only halfway at the end";
}

TEST(DragGradient, TheSelectionWeightsTheAlpha) {
    SelectionMask sel;
    sel.width = 4;
    sel.height = 1;
    sel.mask = {0, 255, 128, 255};
    const Rgba c{200, 10, 10, 200};
    const PixelBuffer g = render_drag_gradient(4, 1, PointF{0, 0}, PointF{0, 1}, c, c, 50, &sel);
    EXPECT_EQ(pixel_of(g, 0, 0), (Rgba{200, 10, 10, 0}));
    EXPECT_EQ(pixel_of(g, 1, 0)[3], 200);
    EXPECT_EQ(pixel_of(g, 2, 0)[3], 100) << "200 × 128 ÷ 255, rounded down";
    // A selection whose size differs from the page is ignored, so pixel 0 gets its full alpha
    // back.
    SelectionMask wrong = sel;
    wrong.width = 2;
    EXPECT_EQ(pixel_of(render_drag_gradient(4, 1, PointF{}, PointF{0, 1}, c, c, 50, &wrong), 0, 0)[3], 200);
}

}  // namespace
}  // namespace bw
