/*
 * Checks the arithmetic behind the screen capture overlay with plain numbers, so no window or
 * graphics device is needed. Panel geometry is given in points as left, top, right, bottom, while
 * results that touch the captured picture are in its pixels; the ratio between picture size and
 * panel size links the two. The image tests fill small pictures with bytes that tell their
 * position, so a wrong offset shows up as a wrong value.
 */
#include "app/capture/overlay_math.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

TEST(OverlayMath, CountdownDigitsAndPulse) {
    struct Case {
        double remaining;
        uint32_t digit;
        float size;
    };
    // The digit is the remaining time rounded up, and the size falls from 170 to 110 within each
    // second. At 2.5 the digit is 3 with half a second of it left, so 110 + 60 × 0.5 = 140.
    // Exactly 2.0 already belongs to digit 2 and starts again at 170.
    for (const Case& c : {Case{3.0, 3, 170}, Case{2.5, 3, 140}, Case{2.0001, 3, 110.006f}, Case{2.0, 2, 170},
                          Case{0.01, 1, 110.6f}}) {
        const CountdownFace f = countdown_face(c.remaining);
        EXPECT_EQ(f.digit, c.digit) << c.remaining;
        EXPECT_NEAR(f.size, c.size, 1e-3) << c.remaining;
    }
}

TEST(OverlayMath, DragChoosesPixels) {
    const RectF panel{0, 0, 800, 600};
    struct Case {
        const char* what;
        RectF p;
        PointF a, b;
        uint32_t W, H;
        std::optional<AreaRect> want;
    };
    // Corners may come in either order and are cut to the panel before scaling. On a 1200 pixel
    // wide picture in an 800 point panel the factor is 1.5, so points 100 to 200 become x 150 and
    // width 150. A side of 3 points gives no area while 4 is enough, and a panel without width
    // gives none either.
    const Case cases[] = {
        {"plain", panel, {10, 20}, {110, 70}, 800, 600, AreaRect{10, 20, 100, 50}},
        {"reversed", panel, {110, 70}, {10, 20}, 800, 600, AreaRect{10, 20, 100, 50}},
        {"past the edges", panel, {-50, -5}, {900, 700}, 800, 600, AreaRect{0, 0, 800, 600}},
        {"scaled 150 %", panel, {100, 100}, {200, 150}, 1200, 900, AreaRect{150, 150, 150, 75}},
        {"3 points wide", panel, {100, 100}, {103, 200}, 800, 600, std::nullopt},
        {"3 points high", panel, {100, 100}, {200, 103}, 800, 600, std::nullopt},
        {"4 points", panel, {100, 100}, {104, 104}, 800, 600, AreaRect{100, 100, 4, 4}},
        {"offset panel", RectF{50, 40, 850, 640}, {60, 50}, {70, 60}, 800, 600, AreaRect{10, 10, 10, 10}},
        {"no size", RectF{0, 0, 0, 600}, {0, 0}, {10, 10}, 800, 600, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(drag_to_pixels(c.p, c.a, c.b, c.W, c.H), c.want) << c.what;
    }
    const RectF s = drag_rectangle({100, 100}, {-20, 250}, panel);
    EXPECT_FLOAT_EQ(s.left, 0);
    EXPECT_FLOAT_EQ(s.bottom, 250);
    // The label shows pixels, not points: 100 × 1.5 = 150 and 33.4 × 1.5 = 50.1, shown as 50.
    EXPECT_EQ(selection_size_label(RectF{0, 0, 100, 33.4f}, panel, 1200, 900), "150 × 50");
}

// Positions scale by 2 here and round down, so 399.9 becomes 799.8 and then 799, the last column.
// The right edge itself is outside: 400 would name column 800, which the picture does not have.
TEST(OverlayMath, PixelUnderThePointer) {
    const RectF panel{0, 0, 400, 300};
    EXPECT_EQ(pixel_under(panel, {0, 0}, 800, 600), (std::pair<uint32_t, uint32_t>{0, 0}));
    EXPECT_EQ(pixel_under(panel, {1, 0}, 800, 600), (std::pair<uint32_t, uint32_t>{2, 0})) << "200 %: a point is 2 pixels";
    EXPECT_EQ(pixel_under(panel, {399.9f, 299.9f}, 800, 600), (std::pair<uint32_t, uint32_t>{799, 599}));
    EXPECT_FALSE(pixel_under(panel, {400, 10}, 800, 600));
    EXPECT_FALSE(pixel_under(panel, {-0.5f, 10}, 800, 600));
    EXPECT_FALSE(pixel_under(RectF{0, 0, 0, 0}, {0, 0}, 800, 600));
}

TEST(OverlayMath, LoupeStaysBesideThePointerInsideThePanel) {
    const RectF panel{0, 0, 1920, 1080};
    struct Case {
        PointF p;
        PointF want;
    };
    // The loupe normally sits 24 points right of and below the pointer. Where it would not fit it
    // changes to the other side, on each axis by itself: 1800 becomes 1524 while y stays at 124,
    // and 1000 becomes 680 while x stays at 124.
    for (const Case& c : {Case{{100, 100}, {124, 124}}, Case{{1800, 100}, {1524, 124}},
                          Case{{100, 1000}, {124, 680}}, Case{{0, 0}, {24, 24}}, Case{{1700, 800}, {1424, 480}},
                          Case{{200, 200}, {224, 224}}}) {
        const PointF o = loupe_origin(panel, c.p);
        EXPECT_FLOAT_EQ(o.x, c.want.x) << c.p.x << "," << c.p.y;
        EXPECT_FLOAT_EQ(o.y, c.want.y) << c.p.x << "," << c.p.y;
    }
    const PointF small = loupe_origin(RectF{0, 0, 100, 100}, {50, 50});
    EXPECT_FLOAT_EQ(small.x, 4) << "a panel smaller than the loupe keeps it at the margin";
    EXPECT_FLOAT_EQ(small.y, 4);
}

// The loupe is a grid of 21 by 21 cells with the pointed pixel in cell (10, 10). With the pointer
// at pixel (0, 0), cell (13, 12) shows pixel (3, 2), and cells left of or above the centre fall
// outside the image.
TEST(OverlayMath, LoupeCellsAtTheTopLeftPixel) {
    RgbaImage img(30, 30);
    for (uint32_t y = 0; y < 30; ++y)
        for (uint32_t x = 0; x < 30; ++x) {
            uint8_t* p = img.pixel(x, y);
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            p[3] = 255;
        }
    // Colours are packed with red in the lowest byte and alpha in the highest; this one is an
    // opaque dark grey that stands for "no pixel here".
    const uint32_t dark = 20u | 20u << 8 | 20u << 16 | 255u << 24;
    for (int j = 0; j < 21; ++j)
        for (int i = 0; i < 21; ++i) {
            const uint32_t c = loupe_cell_colour(img, 0, 0, i, j);
            if (i < 10 || j < 10) EXPECT_EQ(c, dark) << i << "," << j;
            else EXPECT_EQ(c, uint32_t(i - 10) | uint32_t(j - 10) << 8 | 255u << 24) << i << "," << j;
        }
}

TEST(OverlayMath, ColourReadout) {
    EXPECT_EQ(rgb_readout(255, 128, 0), "RGB(255, 128, 0)  #FF8000");
    EXPECT_EQ(hex_colour(10, 200, 255), "#0AC8FF");
}

TEST(OverlayMath, CropIsCutToTheImage) {
    RgbaImage img(4, 3);
    // Each byte gets its own index, 0 to 47, so a crop that is off by one pixel or one channel
    // cannot match by chance.
    for (size_t i = 0; i < img.data.size(); ++i) img.data[i] = static_cast<uint8_t>(i);
    // From (2, 1) only 2 columns and 2 rows of the 4 by 3 image are left, so the requested 10 by
    // 10 shrinks to 2 by 2. An origin past the image gives an empty result instead of an error.
    const RgbaImage c = crop_image(img, {2, 1, 10, 10});
    EXPECT_EQ(c.width, 2u);
    EXPECT_EQ(c.height, 2u);
    EXPECT_EQ(c.pixel(0, 0)[0], img.pixel(2, 1)[0]);
    EXPECT_EQ(c.pixel(1, 1)[3], img.pixel(3, 2)[3]);
    EXPECT_TRUE(crop_image(img, {9, 9, 5, 5}).empty());
}

}  // namespace
}  // namespace bw
