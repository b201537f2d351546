#include "core/render/selection_modify.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace bw {
namespace {

// Masks drawn as text: '#' selected (255), '+' partly selected (100), '.' not.
struct Drawn {
    uint32_t w = 0, h = 0;
    std::vector<uint8_t> px;
};

Drawn draw(std::initializer_list<const char*> rows) {
    Drawn d;
    d.h = static_cast<uint32_t>(rows.size());
    for (const char* r : rows) {
        d.w = static_cast<uint32_t>(std::string(r).size());
        for (const char* c = r; *c; ++c) d.px.push_back(*c == '#' ? 255 : *c == '+' ? 100 : 0);
    }
    return d;
}

TEST(FillSelectionHoles, EnclosedRegionsJoinAndOpenOnesStayOut) {
    struct Case {
        const char* what;
        Drawn in, out;
    };
    const Case cases[] = {
        {"a ring becomes solid",
         draw({".....", ".###.", ".#.#.", ".###.", "....."}),
         draw({".....", ".###.", ".###.", ".###.", "....."})},
        {"a gap reaching the page edge stays open",
         draw({".....", ".###.", ".#...", ".###.", "....."}),
         draw({".....", ".###.", ".#...", ".###.", "....."})},
        {"touching all four edges: only the hole is added",
         draw({"#####", "#...#", "#...#", "#####"}),
         draw({"#####", "#####", "#####", "#####"})},
        {"partly selected pixels become fully selected",
         draw({"....", ".+#.", "...."}),
         draw({"....", ".##.", "...."})},
        {"a diagonal leak does not count: the flood moves in four directions",
         draw({"..#..", ".#.#.", "..#.."}),
         draw({"..#..", ".###.", "..#.."})},
    };
    for (const Case& c : cases) EXPECT_EQ(fill_selection_holes(c.in.px, c.in.w, c.in.h), c.out.px) << c.what;
}

TEST(ModifySelection, EachOperationOnASquare) {
    // A 4 × 4 square in a 12 × 12 page.
    std::vector<uint8_t> m(144, 0);
    for (int y = 4; y < 8; ++y)
        for (int x = 4; x < 8; ++x) m[y * 12 + x] = 255;
    const auto count = [](const std::vector<uint8_t>& v) { return std::count(v.begin(), v.end(), 255); };
    EXPECT_EQ(count(modify_selection_mask(m, 12, 12, SelectionModify::Expand, 1)), 16 + 16);
    EXPECT_EQ(count(modify_selection_mask(m, 12, 12, SelectionModify::Contract, 1)), 4);
    EXPECT_EQ(count(modify_selection_mask(m, 12, 12, SelectionModify::Contract, 3)), 0);
    // Expand by 0 changes nothing on a mask of 0 and 255 only.
    EXPECT_EQ(modify_selection_mask(m, 12, 12, SelectionModify::Expand, 0), m);
    // The border band of width 2: one pixel out, one in.
    const auto band = modify_selection_mask(m, 12, 12, SelectionModify::Border, 2);
    EXPECT_EQ(band[5 * 12 + 5], 0) << "the middle is not in the band";
    EXPECT_EQ(band[4 * 12 + 4], 255);
    EXPECT_EQ(band[4 * 12 + 3], 255);
    EXPECT_EQ(band[4 * 12 + 2], 0);
    EXPECT_EQ(modify_selection_mask(m, 12, 12, SelectionModify::FillHoles, 99), m);
}

TEST(ModifySelection, SmoothCornersRemovesTipsAndClosesGaps) {
    // Two blocks joined by a one-pixel spur and split by a one-pixel slit.
    const Drawn d = draw({
        "......................",
        "......................",
        "...######.#######.....",
        "...######.#######.....",
        "...######.#######.....",
        "...######.#######.....",
        "...######.#######.....",
        "...######.#########...",
        "......................",
        "......................",
    });
    const auto out = modify_selection_mask(d.px, d.w, d.h, SelectionModify::SmoothCorners, 1.5f);
    EXPECT_EQ(out[4 * d.w + 9], 255) << "the slit closes";
    EXPECT_EQ(out[7 * d.w + 18], 0) << "the spur's tip goes";
    EXPECT_EQ(out[4 * d.w + 5], 255) << "the body stays";
}

}  // namespace
}  // namespace bw
