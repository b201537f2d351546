/*
 * Checks that rows of pixels described by bit masks come out as tightly packed RGBA bytes with
 * alpha 255. A layout gives the bits per pixel, the bytes per row, whether the most significant
 * byte comes first, and the red, green and blue masks. The cases vary byte order, mask position,
 * channel width and row padding, and end with layouts that must be refused by returning false.
 */
#include "app/platform/pixel_masks.h"

#include <gtest/gtest.h>

#include <vector>

namespace bw::platform {
namespace {

TEST(PixelMasks, ReadsServerLayouts) {
    struct Case {
        const char* what;
        PixelLayout layout;
        std::vector<uint8_t> row;  // two pixels
        std::vector<uint8_t> want;
    };
    // In the 5-6-5 case the bytes 10 84 form the number 0x8410, low byte first, which holds red
    // 16, green 32 and blue 16. Red and blue widen to 16 × 255 / 31 = 131.6, so 132, and green to
    // 32 × 255 / 63 = 129.5, so 130.
    const Case cases[] = {
        {"BGRX, pad byte ignored", {32, 8, false, 0xff0000, 0xff00, 0xff}, {3, 2, 1, 77, 30, 20, 10, 0},
         {1, 2, 3, 255, 10, 20, 30, 255}},
        {"XRGB, most significant byte first", {32, 8, true, 0xff0000, 0xff00, 0xff}, {0, 1, 2, 3, 9, 10, 20, 30},
         {1, 2, 3, 255, 10, 20, 30, 255}},
        {"RGBX masks", {32, 8, false, 0xff, 0xff00, 0xff0000}, {1, 2, 3, 0, 10, 20, 30, 0},
         {1, 2, 3, 255, 10, 20, 30, 255}},
        {"24 bits a pixel", {24, 6, false, 0xff0000, 0xff00, 0xff}, {3, 2, 1, 30, 20, 10}, {1, 2, 3, 255, 10, 20, 30, 255}},
        // 5-6-5: white and a mid value; narrow channels widen so the largest value is 255.
        {"16 bits 565", {16, 4, false, 0xf800, 0x07e0, 0x001f}, {0xff, 0xff, 0x10, 0x84},
         {255, 255, 255, 255, 132, 130, 132, 255}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> out(8, 0);
        ASSERT_TRUE(masks_to_rgba(c.row.data(), c.layout, 2, 1, out.data())) << c.what;
        EXPECT_EQ(out, c.want) << c.what;
    }
}

TEST(PixelMasks, RowPaddingAndManyRows) {
    // 3 pixels a row padded to 16 bytes; enough rows to be split between threads.
    const uint32_t w = 3, h = 300;
    // Filled with a marker: the 4 padding bytes of each row and the unused fourth byte of each
    // pixel keep 0xEE, which must not reach the output.
    std::vector<uint8_t> src(16 * h, 0xEE);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            uint8_t* p = &src[y * 16 + x * 4];
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            p[2] = 7;
        }
    std::vector<uint8_t> out(w * h * 4);
    // With these masks blue is the first byte and red the third, so x comes back as blue, y as
    // green and the constant 7 as red.
    ASSERT_TRUE(masks_to_rgba(src.data(), {32, 16, false, 0xff0000, 0xff00, 0xff}, w, h, out.data()));
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const uint8_t* p = &out[(y * w + x) * 4];
            ASSERT_EQ(p[0], 7);
            // Rows above 255 wrap when stored as a byte, so row 256 holds 0 and the expected value
            // is cut the same way.
            ASSERT_EQ(p[1], static_cast<uint8_t>(y));
            ASSERT_EQ(p[2], x);
            ASSERT_EQ(p[3], 255);
        }
}

TEST(PixelMasks, RefusesLayoutsItCannotRead) {
    std::vector<uint8_t> buf(64), out(64);
    // The three refusals in turn: 12 bits a pixel, a red mask with no bits, and a row of 4 bytes
    // where two 32 bit pixels need 8.
    EXPECT_FALSE(masks_to_rgba(buf.data(), {12, 8, false, 0xf00, 0xf0, 0xf}, 2, 1, out.data()));
    EXPECT_FALSE(masks_to_rgba(buf.data(), {32, 8, false, 0, 0xff00, 0xff}, 2, 1, out.data()));
    EXPECT_FALSE(masks_to_rgba(buf.data(), {32, 4, false, 0xff0000, 0xff00, 0xff}, 2, 1, out.data()));
}

}  // namespace
}  // namespace bw::platform
