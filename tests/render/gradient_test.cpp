#include "core/render/gradient.h"

#include <gtest/gtest.h>

#include <cmath>

#include "render/test_layers.h"

namespace bw {
namespace {

using testing::pixel_of;

constexpr Rgba kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255};

TEST(Gradient, RampsAlongTheAngle) {
    const PixelBuffer two = render_gradient(1, 2, kBlack, kWhite, 0, 0.5f);
    EXPECT_EQ(pixel_of(two, 0, 0), (Rgba{64, 64, 64, 255}));  // t = 0.25
    EXPECT_EQ(pixel_of(two, 0, 1), (Rgba{191, 191, 191, 255}));

    const PixelBuffer flipped = render_gradient(1, 2, kBlack, kWhite, 180, 0.5f);
    EXPECT_EQ(pixel_of(flipped, 0, 0), (Rgba{191, 191, 191, 255}));

    // At 90° colour 2 is on the left, colour 1 on the right.
    const PixelBuffer side = render_gradient(4, 3, kBlack, kWhite, 90, 0.5f);
    EXPECT_GT(pixel_of(side, 0, 1)[0], 200);
    EXPECT_LT(pixel_of(side, 3, 1)[0], 50);
    EXPECT_EQ(pixel_of(side, 0, 0), pixel_of(side, 0, 2));

    // Alpha ramps like the colours.
    const PixelBuffer fade = render_gradient(1, 4, {255, 0, 0, 0}, {255, 0, 0, 255}, 0, 0.5f);
    EXPECT_EQ(pixel_of(fade, 0, 0)[3], 32);
    EXPECT_EQ(pixel_of(fade, 0, 3)[3], 223);
    EXPECT_EQ(pixel_of(fade, 0, 0)[0], 255);
}

TEST(Gradient, MidpointMovesTheRamp) {
    struct Case {
        float midpoint;
        uint32_t row;
        float expected_t;  // t' at that row of a 1000-row image
    };
    const Case cases[] = {
        {0.25f, 0, (0.0005f + 0.5f) / 1.5f},  // close to 1/3, not 0
        {1.0f, 999, 0.9995f / 2},             // close to 0.5
        {0.5f, 499, 0.4995f},
        {NAN, 999, 0.9995f},                  // no usable midpoint: plain linear
        {INFINITY, 999, 0.9995f},
        {-3.0f, 0, (0.0005f + 1) / 2},        // counts as 0
        {7.0f, 999, 0.9995f / 2},             // counts as 1
    };
    for (const Case& c : cases) {
        const PixelBuffer g = render_gradient(1, 1000, kBlack, kWhite, 0, c.midpoint);
        EXPECT_NEAR(pixel_of(g, 0, c.row)[0], 255 * c.expected_t, 0.51) << c.midpoint;
    }
}

TEST(Gradient, EmptySizesGiveNoPixels) {
    EXPECT_TRUE(render_gradient(0, 5, kBlack, kWhite, 0, 0.5f).data.empty());
    const PixelBuffer none = render_gradient(5, 0, kBlack, kWhite, 0, 0.5f);
    EXPECT_EQ(none.width, 5u);
    EXPECT_TRUE(none.data.empty());
}

}  // namespace
}  // namespace bw
