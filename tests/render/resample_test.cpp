/*
 * Checks resample_image with each of its filters, using small images whose results can be worked
 * out by hand. Nearest is tested for which source pixel it picks, and the three weighted filters
 * for keeping flat colour, ignoring the colour of transparent pixels and averaging when shrinking.
 * The helper solid builds flat images, and pixel_of from the shared test header reads results
 * back.
 */
#include "core/render/resample.h"

#include <gtest/gtest.h>

#include "render/test_layers.h"

namespace bw {
namespace {

using testing::pixel_of;

PixelBuffer solid(uint32_t w, uint32_t h, Rgba c) {
    PixelBuffer p(w, h);
    for (size_t i = 0; i < p.pixel_count(); ++i) std::memcpy(p.data.data() + i * 4, c.data(), 4);
    return p;
}

// Nearest is left out because it copies pixels whole, while the tests that loop over this list
// check weighted averages.
constexpr ResampleFilter kFiltered[] = {ResampleFilter::Bilinear, ResampleFilter::Bicubic, ResampleFilter::Lanczos3};

TEST(Resample, SameSizeIsACopyAndNumbersMapToFilters) {
    const PixelBuffer src = solid(3, 2, {1, 2, 3, 4});
    EXPECT_EQ(resample_image(src, 3, 2, ResampleFilter::Lanczos3).data, src.data);
    EXPECT_EQ(filter_from_number(0), ResampleFilter::Nearest);
    EXPECT_EQ(filter_from_number(2), ResampleFilter::Bicubic);
    EXPECT_EQ(filter_from_number(3), ResampleFilter::Lanczos3);
    // Numbers beyond the known filters fall back to Lanczos3.
    EXPECT_EQ(filter_from_number(200), ResampleFilter::Lanczos3);
}

TEST(Resample, NearestCopiesWholePixels) {
    PixelBuffer src(4, 1, {10, 0, 0, 255, 20, 0, 0, 255, 30, 0, 0, 255, 40, 0, 0, 128});
    // Each output centre is mapped back to the source. Going from 4 to 2, centres 0.5 and 1.5
    // become 1.0 and 3.0, which pick pixels 1 and 3. Going from 4 to 8, centre 6.5 becomes 3.25,
    // again pixel 3.
    const PixelBuffer down = resample_image(src, 2, 1, ResampleFilter::Nearest);
    EXPECT_EQ(pixel_of(down, 0, 0), (Rgba{20, 0, 0, 255}));
    EXPECT_EQ(pixel_of(down, 1, 0), (Rgba{40, 0, 0, 128}));
    const PixelBuffer up = resample_image(src, 8, 2, ResampleFilter::Nearest);
    EXPECT_EQ(pixel_of(up, 6, 1), (Rgba{40, 0, 0, 128}));
    EXPECT_EQ(pixel_of(up, 1, 0), (Rgba{10, 0, 0, 255}));
}

TEST(Resample, FlatColourStaysFlatAtEverySize) {
    const PixelBuffer src = solid(37, 23, {200, 100, 50, 180});
    struct Size {
        uint32_t w, h;
    };
    // The sizes include 36 × 24 and 100 × 7, where one axis shrinks while the other grows. Colour
    // may be off by one from rounding, but alpha must be exact.
    for (ResampleFilter f : kFiltered)
        for (const Size s : {Size{1, 1}, Size{5, 3}, Size{36, 24}, Size{100, 7}, Size{200, 170}}) {
            SCOPED_TRACE(static_cast<int>(f));
            SCOPED_TRACE(s.w);
            const PixelBuffer r = resample_image(src, s.w, s.h, f);
            ASSERT_EQ(r.width, s.w);
            ASSERT_EQ(r.height, s.h);
            for (uint32_t y = 0; y < s.h; ++y)
                for (uint32_t x = 0; x < s.w; ++x) {
                    const Rgba p = pixel_of(r, x, y);
                    ASSERT_NEAR(p[0], 200, 1);
                    ASSERT_NEAR(p[1], 100, 1);
                    ASSERT_NEAR(p[2], 50, 1);
                    ASSERT_EQ(p[3], 180);
                }
        }
}

TEST(Resample, BilinearEnlargesBetweenPixelCentres) {
    PixelBuffer src(2, 1, {0, 0, 0, 255, 255, 255, 255, 255});
    // Output centre 1.5 maps to 0.75 in the source, a quarter of the way between the centres 0.5
    // and 1.5: 0.25 × 255 rounds to 64. The next one is at three quarters, 191. The outer two fall
    // beyond the last centres and take the edge pixel.
    const PixelBuffer r = resample_image(src, 4, 1, ResampleFilter::Bilinear);
    EXPECT_EQ(pixel_of(r, 0, 0)[0], 0);
    EXPECT_EQ(pixel_of(r, 1, 0)[0], 64);
    EXPECT_EQ(pixel_of(r, 2, 0)[0], 191);
    EXPECT_EQ(pixel_of(r, 3, 0)[0], 255);
}

TEST(Resample, TransparentPixelsLendNoColour) {
    PixelBuffer src(8, 8);
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 8; ++x) {
            uint8_t* p = src.pixel(x, y);
            if ((x + y) % 2) {
                p[0] = 255, p[3] = 255;  // opaque red
            } else {
                // If colours were averaged without regard to alpha, this green would show up in
                // the blended pixels.
                p[1] = 255;  // transparent green
            }
        }
    for (ResampleFilter f : kFiltered)
        for (uint32_t size : {3u, 5u, 13u}) {
            const PixelBuffer r = resample_image(src, size, size, f);
            for (size_t i = 0; i < r.pixel_count(); ++i) {
                const uint8_t* p = r.data.data() + i * 4;
                // A fully transparent result has no colour worth checking.
                if (p[3] == 0) continue;
                ASSERT_GE(p[0], 254) << static_cast<int>(f);
                ASSERT_LE(p[1], 1) << static_cast<int>(f);
            }
        }
}

TEST(Resample, ShrinkingAveragesAndRingingIsClamped) {
    PixelBuffer checker(64, 64);
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 64; ++x) {
            uint8_t* p = checker.pixel(x, y);
            p[0] = p[1] = p[2] = (x + y) % 2 ? 255 : 0;
            p[3] = 255;
        }
    for (ResampleFilter f : kFiltered) {
        // Each output pixel stands for a 4 × 4 block, half black and half white, so the mean is
        // 127.5.
        const PixelBuffer r = resample_image(checker, 16, 16, f);
        EXPECT_NEAR(pixel_of(r, 8, 8)[0], 128, 8) << static_cast<int>(f);
    }

    // A hard step enlarged with Lanczos overshoots; the overshoot clamps instead of wrapping.
    PixelBuffer step(8, 1);
    for (uint32_t x = 0; x < 8; ++x) {
        uint8_t* p = step.pixel(x, 0);
        p[0] = p[1] = p[2] = x < 4 ? 0 : 255;
        p[3] = 255;
    }
    const PixelBuffer r = resample_image(step, 64, 1, ResampleFilter::Lanczos3);
    for (uint32_t x = 0; x < 64; ++x) {
        const uint8_t v = pixel_of(r, x, 0)[0];
        // The step lies at output x 32, as one source pixel becomes 8. Columns 24 to 39 hold the
        // transition and are skipped. Outside them a wrapped value would show as near white in the
        // dark half or near black in the light half; 8 levels leave room for ripple.
        if (x < 24) {
            EXPECT_LE(v, 8) << x;
        } else if (x >= 40) {
            EXPECT_GE(v, 247) << x;
        }
    }
}

}  // namespace
}  // namespace bw
