/*
 * Checks two-colour linear gradients, first at a few pixels worked out by hand and then pixel by
 * pixel against the whole formula. Each pixel centre is projected on the direction of the angle to
 * give t from 0 to 1, the midpoint bends t into t', and t' mixes the four channels alike. Sizes of
 * zero are checked last.
 */
#include "core/render/gradient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "render/test_layers.h"

namespace bw {
namespace {

using testing::pixel_of;

// Between these two, a colour byte is simply 255 × t', so one channel is enough to read the ramp.
constexpr Rgba kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255};

TEST(Gradient, RampsAlongTheAngle) {
    const PixelBuffer two = render_gradient(1, 2, kBlack, kWhite, 0, 0.5f);
    EXPECT_EQ(pixel_of(two, 0, 0), (Rgba{64, 64, 64, 255}));  // t = 0.25
    EXPECT_EQ(pixel_of(two, 0, 1), (Rgba{191, 191, 191, 255}));

    // At 180° the cosine is -1, so row 0 gets t = 0.75 and 255 × 0.75 = 191.25 rounds to 191.
    const PixelBuffer flipped = render_gradient(1, 2, kBlack, kWhite, 180, 0.5f);
    EXPECT_EQ(pixel_of(flipped, 0, 0), (Rgba{191, 191, 191, 255}));

    // At 90° colour 2 is on the left, colour 1 on the right.
    const PixelBuffer side = render_gradient(4, 3, kBlack, kWhite, 90, 0.5f);
    EXPECT_GT(pixel_of(side, 0, 1)[0], 200);
    EXPECT_LT(pixel_of(side, 3, 1)[0], 50);
    EXPECT_EQ(pixel_of(side, 0, 0), pixel_of(side, 0, 2));

    // Alpha ramps like the colours.
    const PixelBuffer fade = render_gradient(1, 4, {255, 0, 0, 0}, {255, 0, 0, 255}, 0, 0.5f);
    // Row 0 of 4 has t = 0.5 / 4 = 0.125, and 31.875 rounds to 32. Red stays 255 even where alpha
    // is low, since the colours are not premultiplied.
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
        // Rounding to a byte can shift a value by 0.5; the extra 0.01 absorbs float error.
        EXPECT_NEAR(pixel_of(g, 0, c.row)[0], 255 * c.expected_t, 0.51) << c.midpoint;
    }
}

TEST(Gradient, EveryPixelFollowsTheFormula) {
    // The formula written out once per pixel; the renderer must match it byte for byte,
    // whichever way it groups the pixels.
    const Rgba c1{10, 200, 30, 0}, c2{250, 20, 130, 255};
    for (float angle : {0.0f, 30.0f, 90.0f, 200.0f, -45.0f})
        for (float mid : {0.5f, 0.2f, 0.8f}) {
            const uint32_t w = 13, h = 9;
            const PixelBuffer g = render_gradient(w, h, c1, c2, angle, mid);
            const float s = std::sin(angle * 0.017453292f), c = std::cos(angle * 0.017453292f);
            // The extent of the image along the ramp: 9 at 0°, 13 at 90°. The floor keeps the
            // division defined.
            const float L = std::fmax(std::fabs(c) * h + std::fabs(s) * w, 0.001f);
            for (uint32_t i = 0; i < h; ++i)
                for (uint32_t j = 0; j < w; ++j) {
                    // Measured from the image centre, so pixel (6, 4), the middle of 13 × 9, has t
                    // = 0.5 at any angle.
                    float t = ((i + 0.5f - h / 2.0f) * c - (j + 0.5f - w / 2.0f) * s) / L + 0.5f;
                    t = std::clamp(t, 0.0f, 1.0f);
                    // One end is cut short: a midpoint of 0.2 starts the ramp at 0.6 / 1.6 =
                    // 0.375, and 0.8 ends it at 1 / 1.6 = 0.625.
                    const float tp = mid < 0.5f ? (t + 1 - 2 * mid) / (2 - 2 * mid) : t / (2 * std::fmin(mid, 1.0f));
                    for (int ch = 0; ch < 4; ++ch) {
                        const float v = c1[ch] + tp * (static_cast<float>(c2[ch]) - c1[ch]);
                        ASSERT_EQ(g.pixel(j, i)[ch], static_cast<uint8_t>(std::round(v)))
                            << angle << " " << mid << " at " << j << "," << i;
                    }
                }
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
