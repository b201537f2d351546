/*
 * Checks growing, shrinking and outlining a selection mask by distance, together with the
 * complement and the one-dimensional distance transform. Expected pixel counts come from Euclidean
 * distance, and growing is also compared with a direct search over all seeds. The local Mask type
 * holds a page in row order for the tests to draw on.
 */
#include "core/render/selection_morphology.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace bw {
namespace {

struct Mask {
    uint32_t w, h;
    std::vector<uint8_t> px;
    Mask(uint32_t w_, uint32_t h_) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_, 0) {}
    // Fills from (x0, y0) up to but not including (x1, y1). There is no clipping, so the rectangle
    // must lie within the page.
    void rect(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, uint8_t v = 255) {
        for (uint32_t y = y0; y < y1; ++y)
            for (uint32_t x = x0; x < x1; ++x) px[y * w + x] = v;
    }
};

size_t count(const std::vector<uint8_t>& m) {
    return static_cast<size_t>(std::count_if(m.begin(), m.end(), [](uint8_t v) { return v != 0; }));
}

TEST(SelectionMorphology, GrowingOnePixelMakesADisc) {
    Mask m(15, 15);
    m.px[7 * 15 + 7] = 255;
    struct Case {
        float radius;
        size_t pixels;
    };
    // Radius 1 reaches the four direct neighbours, 1.5 adds the diagonals at √2, and 2 adds the
    // four pixels exactly 2 away, giving 5, 9 and 13. Negative and NaN radii act like 0.
    for (const Case c : {Case{1, 5}, Case{1.5f, 9}, Case{2, 13}, Case{0, 1}, Case{-3, 1}, Case{NAN, 1}}) {
        const auto g = grow_selection(m.px, m.w, m.h, c.radius);
        EXPECT_EQ(count(g), c.pixels) << c.radius;
        for (uint8_t v : g) ASSERT_TRUE(v == 0 || v == 255);
    }
    // A radius of 0 also turns soft bytes into full ones.
    Mask soft(2, 1);
    soft.px = {0, 7};
    EXPECT_EQ(grow_selection(soft.px, 2, 1, 0), (std::vector<uint8_t>{0, 255}));
    // Nothing selected stays nothing.
    EXPECT_EQ(count(grow_selection(Mask(9, 4).px, 9, 4, 3)), 0u);
}

TEST(SelectionMorphology, GrowMatchesBruteForce) {
    // Scattered seeds on a non-square page against the direct definition.
    Mask m(37, 23);
    // Seed values run from 1 to 161, so the comparison also proves that a faint pixel grows as far
    // as a strong one.
    for (uint32_t i = 0; i < 9; ++i) m.px[(i * 131 + 17) % m.px.size()] = static_cast<uint8_t>(1 + i * 20);
    for (float r : {2.5f, 6.0f, 11.3f}) {
        const auto g = grow_selection(m.px, m.w, m.h, r);
        for (uint32_t y = 0; y < m.h; ++y)
            for (uint32_t x = 0; x < m.w; ++x) {
                bool near = false;
                for (uint32_t sy = 0; sy < m.h && !near; ++sy)
                    for (uint32_t sx = 0; sx < m.w && !near; ++sx) {
                        const float dx = float(x) - float(sx), dy = float(y) - float(sy);
                        // Comparing squares avoids a root, and equality counts as inside.
                        near = m.px[sy * m.w + sx] && dx * dx + dy * dy <= r * r;
                    }
                ASSERT_EQ(g[y * m.w + x] == 255, near) << x << "," << y << " r " << r;
            }
    }
}

TEST(SelectionMorphology, ShrinkKeepsPixelsFarFromTheOutside) {
    Mask m(20, 20);
    m.rect(5, 5, 15, 15);
    // A pixel stays only if the nearest unselected one is farther away than the radius. Pixel (6,
    // 6) is 2 from the outside and stays, while (6, 5) is 1 away and goes, leaving 8 × 8. At
    // radius 5 even the middle pixels, 5 from the outside, go.
    const auto one = shrink_selection(m.px, m.w, m.h, 1);
    EXPECT_EQ(count(one), 64u);
    EXPECT_EQ(one[6 * 20 + 6], 255);
    EXPECT_EQ(one[5 * 20 + 6], 0);
    EXPECT_EQ(count(shrink_selection(m.px, m.w, m.h, 5)), 0u);

    // The page edge is not outside: a full mask and one touching the edge keep their edge.
    Mask full(8, 6);
    full.rect(0, 0, 8, 6);
    EXPECT_EQ(shrink_selection(full.px, 8, 6, 3), full.px);
    Mask left(8, 6);
    left.rect(0, 0, 4, 6);
    const auto s = shrink_selection(left.px, 8, 6, 1);
    // Column 0 has only the page edge beside it and stays; column 3 touches the unselected column
    // 4 and goes.
    EXPECT_EQ(s[2 * 8 + 0], 255);
    EXPECT_EQ(s[2 * 8 + 3], 0);
}

TEST(SelectionMorphology, BorderPlacements) {
    Mask m(40, 40);
    m.rect(10, 10, 30, 30);
    const auto centred = border_selection(m.px, m.w, m.h, 4, BorderPlacement::Centred);
    // Within 2 of the edge on both sides: columns 8..11 and 28..31 on a middle row.
    for (uint32_t x = 0; x < 40; ++x) {
        const bool band = (x >= 8 && x <= 11) || (x >= 28 && x <= 31);
        EXPECT_EQ(centred[20 * 40 + x] == 255, band) << x;
    }
    const auto inside = border_selection(m.px, m.w, m.h, 3, BorderPlacement::Inside);
    // A value outside the enumeration is treated as the outside placement.
    const auto outside = border_selection(m.px, m.w, m.h, 3, static_cast<BorderPlacement>(7));
    for (size_t i = 0; i < m.px.size(); ++i) {
        EXPECT_TRUE(!inside[i] || m.px[i]);
        EXPECT_TRUE(!outside[i] || !m.px[i]);
    }
    EXPECT_GT(count(inside), 0u);
    EXPECT_GT(count(outside), 0u);
}

TEST(SelectionMorphology, ComplementAndOneDimensionalTransform) {
    // Any byte above 0 counts as selected, so 7 becomes 0 and not 248.
    EXPECT_EQ(complement_mask({0, 7, 255}), (std::vector<uint8_t>{255, 0, 0}));
    const float far = 1e12f;
    const std::vector<float> f{far, 0, far, far, far, 4, far};
    std::vector<float> d(f.size());
    distance_transform_1d(f.data(), d.data(), f.size());
    EXPECT_EQ(d, (std::vector<float>{1, 0, 1, 4, 5, 4, 5}));
}

}  // namespace
}  // namespace bw
