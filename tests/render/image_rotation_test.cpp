/*
 * Checks turns and flips of pixel images. Angles are first brought into one turn; those at or very
 * near a quarter turn must move pixels without changing them, and others are sampled into a larger
 * image with clear corners. An image that carries each pixel's coordinates in its colour makes a
 * misplaced pixel visible.
 */
#include "core/render/image_rotation.h"

#include <gtest/gtest.h>

#include "core/render/pixel_turns.h"
#include "render/test_layers.h"

namespace bw {
namespace {

using testing::pixel_of;

// A w × h image whose pixel (x, y) is (x, y, 7, 255).
PixelBuffer numbered(uint32_t w, uint32_t h) {
    PixelBuffer p(w, h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            uint8_t* q = p.pixel(x, y);
            // A byte holds coordinates up to 255, so the pixels stay distinct at the largest size
            // used here, 70 × 130.
            q[0] = static_cast<uint8_t>(x);
            q[1] = static_cast<uint8_t>(y);
            q[2] = 7;
            q[3] = 255;
        }
    return p;
}

TEST(ImageRotation, NormalisesAngles) {
    struct Case {
        float in, out;
    };
    // The tolerance is 0.001, so 0.005 and 359.995 pass only if they are snapped to 0, not left as
    // they are. Beyond that, whole turns are added or taken away: -90 gives 270 and 720.5 gives
    // 0.5.
    for (const Case c : {Case{360, 0}, Case{-360, 0}, Case{0.005f, 0}, Case{359.995f, 0}, Case{-90, 270},
                         Case{450, 90}, Case{720.5f, 0.5f}, Case{-0.004f, 0}, Case{30, 30}}) {
        EXPECT_NEAR(normalize_angle(c.in), c.out, 1e-3) << c.in;
    }
}

TEST(ImageRotation, QuarterTurnsCopyPixels) {
    const PixelBuffer src = numbered(3, 2);
    struct Case {
        float angle;
        uint32_t w, h;
        // where source pixel (x, y) lands
        uint32_t (*nx)(uint32_t x, uint32_t y);
        uint32_t (*ny)(uint32_t x, uint32_t y);
    };
    // For 90° pixel (x, y) lands at (1 - y, x), so the top left pixel goes to the top right: a
    // clockwise turn. At 90.009° the result must still be an exact copy.
    const Case cases[] = {
        {90, 2, 3, [](uint32_t, uint32_t y) { return 1 - y; }, [](uint32_t x, uint32_t) { return x; }},
        {90.009f, 2, 3, [](uint32_t, uint32_t y) { return 1 - y; }, [](uint32_t x, uint32_t) { return x; }},
        {450, 2, 3, [](uint32_t, uint32_t y) { return 1 - y; }, [](uint32_t x, uint32_t) { return x; }},
        {180, 3, 2, [](uint32_t x, uint32_t) { return 2 - x; }, [](uint32_t, uint32_t y) { return 1 - y; }},
        {-90, 2, 3, [](uint32_t, uint32_t y) { return y; }, [](uint32_t x, uint32_t) { return 2 - x; }},
        {359.995f, 3, 2, [](uint32_t x, uint32_t) { return x; }, [](uint32_t, uint32_t y) { return y; }},
        {-360, 3, 2, [](uint32_t x, uint32_t) { return x; }, [](uint32_t, uint32_t y) { return y; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const PixelBuffer r = rotate_image(src, c.angle);
        // The sizes are asserted first because the mappings below would read outside an image of
        // another shape.
        ASSERT_EQ(r.width, c.w);
        ASSERT_EQ(r.height, c.h);
        for (uint32_t y = 0; y < 2; ++y)
            for (uint32_t x = 0; x < 3; ++x) EXPECT_EQ(pixel_of(r, c.nx(x, y), c.ny(x, y)), pixel_of(src, x, y));
    }
}

TEST(ImageRotation, FlipsReverseColumnsOrRows) {
    const PixelBuffer src = numbered(3, 2);
    // True reverses the columns, false the rows.
    const PixelBuffer h = flip_pixels(src, true), v = flip_pixels(src, false);
    for (uint32_t y = 0; y < 2; ++y)
        for (uint32_t x = 0; x < 3; ++x) {
            EXPECT_EQ(pixel_of(h, 2 - x, y), pixel_of(src, x, y));
            EXPECT_EQ(pixel_of(v, x, 1 - y), pixel_of(src, x, y));
        }
    // Tiles bigger than one tile of the turn: a 70 × 130 image turned and back again.
    const PixelBuffer big = numbered(70, 130);
    EXPECT_EQ(turn_quarters(turn_quarters(big, 1), -1).data, big.data);
    // Three quarters and two more make five, which is the same as one.
    EXPECT_EQ(turn_quarters(turn_quarters(big, 3), 2).data, turn_quarters(big, 1).data);
}

TEST(ImageRotation, FreeAnglesSampleBilinearly) {
    PixelBuffer opaque(10, 10, std::vector<uint8_t>(400, 255));
    // The side grows to 10 × (0.707 + 0.707) = 14.14, rounded up to 15.
    const PixelBuffer r = rotate_image(opaque, 45);
    ASSERT_EQ(r.width, 15u);
    ASSERT_EQ(r.height, 15u);
    EXPECT_EQ(pixel_of(r, 0, 0), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(pixel_of(r, 14, 14), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(pixel_of(r, 7, 7), (Rgba{255, 255, 255, 255}));
    // The corner lies 7.07 above the centre at 7.5, so at 0.43, inside row 0: that pixel is
    // covered in part.
    const uint8_t edge = pixel_of(r, 7, 0)[3];  // the top corner of the diamond
    EXPECT_GT(edge, 0);
    EXPECT_LT(edge, 255);

    const PixelBuffer clear = rotate_image(PixelBuffer(8, 4), 30);
    EXPECT_EQ(clear.width, 9u);  // ceil(0.866 × 8 + 0.5 × 4)
    EXPECT_EQ(clear.height, 8u);
    EXPECT_TRUE(std::all_of(clear.data.begin(), clear.data.end(), [](uint8_t v) { return v == 0; }));
}

TEST(ImageRotation, TransparentNeighboursLendNoColour) {
    // Red opaque beside transparent green: every partly covered pixel stays pure red.
    PixelBuffer src(2, 1, {255, 0, 0, 255, 0, 255, 0, 0});
    // A plain average of the two pixels would mix green into the edge. Weighting colour by alpha
    // gives the clear pixel no say, so red stays 255 and green 0.
    const PixelBuffer r = rotate_image(src, 10);
    bool partial = false;
    for (uint32_t y = 0; y < r.height; ++y)
        for (uint32_t x = 0; x < r.width; ++x) {
            const Rgba p = pixel_of(r, x, y);
            // With no alpha there is no colour to check.
            if (p[3] == 0) continue;
            partial |= p[3] < 255;
            EXPECT_EQ(p[0], 255);
            EXPECT_EQ(p[1], 0);
        }
    // Without a partly covered pixel the loop would have proved nothing about blending.
    EXPECT_TRUE(partial);
}

}  // namespace
}  // namespace bw
