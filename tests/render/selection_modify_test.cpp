/*
 * Checks hole filling and the other operations that modify a selection mask, one byte per pixel in
 * row order. Small cases are drawn as text and turned into masks by draw. Hole filling is also
 * compared with a slow reference flood on random mazes, so a faster method can be changed without
 * losing the exact result. The remaining operations go through modify_selection_mask with an
 * operation and an amount.
 */
#include "core/render/selection_modify.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace bw {
namespace {

// Masks drawn as text: '#' selected (255), '+' partly selected (100), '.' not.
struct Drawn {
    uint32_t w = 0, h = 0;
    std::vector<uint8_t> px;
};

// The width is taken from the last row, so all rows must be equally long for px to hold w × h
// bytes.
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
    // The input may hold 100 for partly selected pixels, but the expected masks hold only 0 and
    // 255. Any byte above 0 stops the flood and comes out as 255.
    for (const Case& c : cases) EXPECT_EQ(fill_selection_holes(c.in.px, c.in.w, c.in.h), c.out.px) << c.what;
}

// The plain four-way flood from every unselected edge pixel, one pixel at a time.
std::vector<uint8_t> holes_filled_slowly(const std::vector<uint8_t>& m, uint32_t w, uint32_t h) {
    std::vector<uint8_t> out(m.size(), 255);
    std::vector<size_t> todo;
    const auto visit = [&](size_t x, size_t y) {
        const size_t i = y * w + x;
        // Clearing the output on the way into the list doubles as the visited mark, so a pixel is
        // queued at most once and the loop ends. It also makes the repeated visits to corners
        // harmless, and those to both edges of a page one pixel wide.
        if (m[i] == 0 && out[i] == 255) {
            out[i] = 0;
            todo.push_back(i);
        }
    };
    for (size_t x = 0; x < w; ++x) visit(x, 0), visit(x, h - 1);
    for (size_t y = 0; y < h; ++y) visit(0, y), visit(w - 1, y);
    while (!todo.empty()) {
        const size_t i = todo.back(), x = i % w, y = i / w;
        todo.pop_back();
        // Coordinates are unsigned, so the test has to come before the subtraction: 0 - 1 would
        // wrap to a huge index.
        if (x > 0) visit(x - 1, y);
        if (x + 1 < w) visit(x + 1, y);
        if (y > 0) visit(x, y - 1);
        if (y + 1 < h) visit(x, y + 1);
    }
    return out;
}

// Mazes of every density, where open regions wind up, down and back: the span flood must
// reach exactly what the plain flood reaches.
TEST(FillSelectionHoles, AgreesWithThePlainFloodOnMazes) {
    // A fixed seed gives the same mazes on every run, so a mismatch can be reproduced.
    std::mt19937 rng(7);
    for (const uint32_t w : {1u, 2u, 37u, 64u})
        for (const uint32_t h : {1u, 3u, 41u})
            for (const int percent : {20, 45, 60, 80}) {
                std::vector<uint8_t> m(size_t{w} * h);
                // percent is the share of selected pixels: low values leave wide open areas, high
                // ones many closed pockets.
                for (uint8_t& v : m) v = static_cast<int>(rng() % 100) < percent ? 255 : 0;
                EXPECT_EQ(fill_selection_holes(m, w, h), holes_filled_slowly(m, w, h))
                    << w << " x " << h << " at " << percent << " %";
            }
}

TEST(ModifySelection, EachOperationOnASquare) {
    // A 4 × 4 square in a 12 × 12 page.
    std::vector<uint8_t> m(144, 0);
    for (int y = 4; y < 8; ++y)
        for (int x = 4; x < 8; ++x) m[y * 12 + x] = 255;
    // Counts only fully selected pixels; a partly selected byte would not be included.
    const auto count = [](const std::vector<uint8_t>& v) { return std::count(v.begin(), v.end(), 255); };
    // Expanding by 1 adds four pixels along each side. The diagonal neighbours of the corners are
    // √2 away and stay out. Contracting by 1 leaves the middle 2 × 2, and by 3 nothing.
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
    // The square has no hole, so it comes back as it was, and the amount of 99 has no effect on
    // this operation.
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
    // Column 9 is the slit, and columns 17 and 18 of row 7 are the spur. Both are one pixel wide,
    // thin enough to vanish at 1.5. The slit is checked on row 4, away from its open ends, and the
    // spur at its tip, away from the block.
    const auto out = modify_selection_mask(d.px, d.w, d.h, SelectionModify::SmoothCorners, 1.5f);
    EXPECT_EQ(out[4 * d.w + 9], 255) << "the slit closes";
    EXPECT_EQ(out[7 * d.w + 18], 0) << "the spur's tip goes";
    EXPECT_EQ(out[4 * d.w + 5], 255) << "the body stays";
}

}  // namespace
}  // namespace bw
