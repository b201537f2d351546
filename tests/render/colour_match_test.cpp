#include "core/render/colour_match.h"

#include <gtest/gtest.h>

#include <numeric>

#include "render/test_layers.h"

namespace bw {
namespace {

using testing::pixel_of;

// A 4 × 2 strip of distinct colours; the last pixel is transparent but holds the target.
PixelBuffer strip() {
    const Rgba colours[8] = {{100, 50, 0, 255}, {104, 50, 0, 255}, {110, 50, 0, 255}, {100, 90, 200, 255},
                             {0, 50, 255, 128}, {255, 255, 255, 255}, {96, 47, 3, 255}, {100, 50, 0, 0}};
    PixelBuffer p(4, 2);
    for (int i = 0; i < 8; ++i) std::memcpy(p.data.data() + i * 4, colours[i].data(), 4);
    return p;
}

ColourMatch match(uint8_t tol, std::array<bool, 3> compare = {true, true, true}) {
    ColourMatch m;
    m.target = {100, 50, 0, 255};
    m.tolerance = {tol, tol, tol};
    m.compare = compare;
    return m;
}

std::vector<int> matched(const PixelBuffer& p, const ColourMatch& m) {
    std::vector<int> out;
    const auto mask = colour_selection_mask(p, 0, 0, p.width, p.height, m);
    for (size_t i = 0; i < mask.size(); ++i)
        if (mask[i]) out.push_back(static_cast<int>(i));
    return out;
}

TEST(ColourMatch, TolerancesAndComparedChannels) {
    struct Case {
        const char* what;
        ColourMatch m;
        std::vector<int> pixels;
    };
    ColourMatch uneven = match(0);
    uneven.tolerance = {10, 0, 0};
    const Case cases[] = {
        {"tolerance 0 finds the exact colour only", match(0), {0}},
        {"a tolerance reaches both ways, bounds included", match(4), {0, 1, 6}},
        {"tolerance 255 finds every visible pixel", match(255), {0, 1, 2, 3, 4, 5, 6}},
        {"only green compared: any red and blue", match(0, {false, true, false}), {0, 1, 2, 4}},
        {"each channel has its own tolerance", uneven, {0, 1, 2}},
    };
    for (const Case& c : cases) EXPECT_EQ(matched(strip(), c.m), c.pixels) << c.what;
    // The same rule, one pixel at a time.
    const PixelBuffer p = strip();
    EXPECT_TRUE(match(4).matches(p.pixel(1, 0)));
    EXPECT_FALSE(match(255).matches(p.pixel(3, 1))) << "transparent never matches";
}

TEST(ColourMatch, TheMaskHoldsOnlyThePartOfTheLayerOnThePage) {
    const PixelBuffer p = strip();
    // The strip placed at (-1, 1) on a 3 × 2 page: its first column and second row are off it.
    const auto mask = colour_selection_mask(p, -1, 1, 3, 2, match(4));
    EXPECT_EQ(mask, (std::vector<uint8_t>{0, 0, 0, 255, 0, 0}));
    EXPECT_EQ(colour_selection_mask(p, 10, 10, 3, 2, match(255)), std::vector<uint8_t>(6, 0));
}

TEST(ColourMatch, RemovalKeepsTheColourAndStaysInsideTheSelection) {
    PixelBuffer p = strip();
    EXPECT_EQ(remove_matching_colour(p, 0, 0, nullptr, match(4)), 3u);
    EXPECT_EQ(pixel_of(p, 1, 0), (Rgba{104, 50, 0, 0}));
    EXPECT_EQ(pixel_of(p, 2, 0), (Rgba{110, 50, 0, 255}));

    // With a selection of the page's left half, and the strip one pixel to the right of
    // the page origin: only page column 1 (strip column 0) is selected and matching.
    PixelBuffer q = strip();
    SelectionMask sel;
    sel.width = 2;
    sel.height = 2;
    sel.mask = {0, 255, 0, 255};
    sel.x0 = 1, sel.y0 = 0, sel.x1 = 2, sel.y1 = 2;
    EXPECT_EQ(remove_matching_colour(q, 1, 0, &sel, match(4)), 1u);
    EXPECT_EQ(pixel_of(q, 0, 0)[3], 0);
    EXPECT_EQ(pixel_of(q, 1, 0)[3], 255) << "outside the selection";
    EXPECT_EQ(pixel_of(q, 2, 1)[3], 255) << "off the selection's mask";
}

TEST(ColourMatch, NearestColourIsTheFirstAtTheSmallestDistance) {
    const PixelBuffer p = strip();
    ColourMatch m = match(0);
    m.target = {107, 50, 0, 255};
    // Pixels 1 (104) and 2 (110) both miss by 3: the first in row order wins.
    NearestColour n = nearest_colour(p, 0, 0, nullptr, m);
    ASSERT_TRUE(n.found);
    EXPECT_EQ(n.distance, 3);
    EXPECT_EQ(n.colour, (Rgba{104, 50, 0, 255}));
    // Only blue compared, target blue 254: the half-transparent pixel's 255 is nearest; the
    // transparent one, whose colour is ignored, never counts.
    m.compare = {false, false, true};
    m.target = {0, 0, 254, 255};
    n = nearest_colour(p, 0, 0, nullptr, m);
    EXPECT_EQ(n.distance, 1);
    EXPECT_EQ(n.colour, (Rgba{0, 50, 255, 128}));

    PixelBuffer clear(3, 3);
    EXPECT_FALSE(nearest_colour(clear, 0, 0, nullptr, m).found);
}

TEST(ColourMatch, LargePagesSplitIntoBandsGiveTheSameAnswer) {
    // Enough rows for several bands: the nearest pixel lies in a late band, and an equally
    // near one later still must not win.
    PixelBuffer p(64, 900);
    for (uint32_t y = 0; y < p.height; ++y)
        for (uint32_t x = 0; x < p.width; ++x) {
            uint8_t* q = p.pixel(x, y);
            q[0] = 0, q[1] = 0, q[2] = 0, q[3] = 255;
        }
    p.pixel(5, 700)[0] = 200;
    p.pixel(3, 850)[0] = 200;
    ColourMatch m = match(0);
    m.target = {210, 0, 0, 255};
    const NearestColour n = nearest_colour(p, 0, 0, nullptr, m);
    EXPECT_EQ(n.distance, 10);
    EXPECT_EQ(n.colour, (Rgba{200, 0, 0, 255}));
    m.tolerance = {10, 10, 10};
    EXPECT_EQ(remove_matching_colour(p, 0, 0, nullptr, m), 2u);
    EXPECT_EQ(pixel_of(p, 5, 700)[3], 0);
}

}  // namespace
}  // namespace bw
