// The build's optimisation options against a fault of GCC 12's loop vectoriser: a loop that
// adds two fields of every element into one float sum came out adding one of them once too
// often (text boxes measured one advance too wide). It struck at -O3, and at -O2 when the
// loop's count is known, so the vectoriser stays off in every build type.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct Glyph {
    uint16_t index;
    float advance;
    float kern;
    bool space;
};

__attribute__((noinline)) float width_of(const std::vector<Glyph>& glyphs) {
    float w = 0;
    for (const Glyph& g : glyphs) w += g.kern, w += g.advance;
    return w;
}

__attribute__((noinline)) float width_of_eight(const Glyph* glyphs) {
    float w = 0;
    for (int i = 0; i < 8; ++i) w += glyphs[i].kern, w += glyphs[i].advance;
    return w;
}

TEST(LoopSum, TwoFieldsPerElementAreEachAddedOnce) {
    EXPECT_EQ(width_of({{1, 11.5f, 0, false}, {2, 11.5f, -1.25f, false}}), 21.75f);
    std::vector<Glyph> eight;
    float expected = 0;
    for (int i = 0; i < 8; ++i) {
        eight.push_back({uint16_t(i), 10.0f + float(i), i == 0 ? 0.0f : -1.0f, false});
        expected += eight.back().kern;
        expected += eight.back().advance;
    }
    EXPECT_EQ(width_of(eight), expected);
    EXPECT_EQ(width_of_eight(eight.data()), expected);
}

}  // namespace
