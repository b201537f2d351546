/*
 * Checks text boxes from measurement down to pixels. Boxes are built by `text_box`, measured,
 * drawn as a `RenderedObject`, and read back through `ink`, `px` or `ink_centre`, which convert
 * picture positions to page positions using `left` and `top`. Expected numbers come from the
 * fallback font's layout and outlines, or from a second drawing of the same box. The row tests
 * pass a `TextBoxMeasure` along with the box it was taken from, so a box edited afterwards has to
 * be measured again.
 */
#include "core/render/text_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/render/fallback_font.h"
#include "core/render/shape_render.h"
#include "core/render/text_caret.h"
#include "render/font_fixtures.h"

namespace bw {
namespace {

// Black opaque text with no other style set, so a test changes just what it is about. `at` is the
// upright box's corner, not the pen position: the glyphs start one margin further in.
ShapeObject text_box(std::string text, float size, PointF at = {0, 0}) {
    ShapeObject b;
    b.tool = Tool::Text;
    b.a = at;
    b.text = std::move(text);
    b.style.font_size = size;
    b.style.stroke = {0, 0, 0, 255};
    return b;
}

// Height from one line to the next at drawn size `s`. For 20 it is 20 + 560/1121, about 20.5, so
// an empty box with two margins of 5 is ceil(30.5) = 31 high.
float line_advance(float s) { return s + 28 * s / 1121; }
// Width of the laid-out block alone. Margins and the extra width of imitated styles are left out,
// and the expected sizes add them by hand.
float fallback_width(std::string_view text, float s) {
    return layout_text(*fallback_font(), s, text, TextAlign::Left).block_width;
}

// Page-space bounds of the pixels whose alpha exceeds `min_alpha`: x0, y0, x1, y1 (exclusive).
struct Bounds {
    // Starts inside out, so the first matching pixel sets all four edges through min and max. If
    // nothing matches, `x1` stays INT32_MIN, which is how a test recognises a fully transparent
    // picture.
    int x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
};
// `row_from` and `row_to` count rows of the picture, while the result is in page pixels; the two
// agree only when `top` is 0. The alpha test is strict: 0 accepts the faintest edge, 127 needs at
// least 128.
Bounds ink(const RenderedObject& r, int min_alpha = 0, int row_from = 0, int row_to = INT32_MAX) {
    Bounds b;
    for (int y = std::max(row_from, 0); y < std::min<int>(row_to, r.image_height); ++y)
        for (int x = 0; x < static_cast<int>(r.image_width); ++x)
            if (r.rgba[(static_cast<size_t>(y) * r.image_width + x) * 4 + 3] > min_alpha) {
                // The upper edges are exclusive, hence the + 1: a single pixel in column 3 of a
                // picture with `left` 10 gives x0 = 13 and x1 = 14.
                b.x0 = std::min(b.x0, x + r.left), b.x1 = std::max(b.x1, x + r.left + 1);
                b.y0 = std::min(b.y0, y + r.top), b.y1 = std::max(b.y1, y + r.top + 1);
            }
    return b;
}
// Takes page coordinates and checks no range, so the point must lie inside the picture; one above
// `top` would wrap to a huge offset. The pointer refers to the picture's own bytes and is valid
// only as long as `r` lives.
const uint8_t* px(const RenderedObject& r, int page_x, int page_y) {
    return r.rgba.data() + (static_cast<size_t>(page_y - r.top) * r.image_width + (page_x - r.left)) * 4;
}

// The margin expected on each side is a quarter of the requested size but at least 3, while the
// drawn size is held between 6 and 5000. That is why size 9000 has glyphs at 5000 but a margin of
// 9000 / 4 = 2250. Sizes are rounded up only after everything is added.
TEST(TextBoxSize, FollowsTheLayoutTheMarginAndImitatedStyles) {
    use_fixture_fonts();
    struct Case {
        const char* name;
        ShapeObject box;
        float width, height;
    };
    // Imitated bold at size 40 adds ceil(40 × 0.045) = ceil(1.8) = 2 pixels of width. Imitated
    // italic adds its slant over the height of both lines: 0.2126 × 2 × 41 is about 17.4, so 18.
    ShapeObject bold = text_box("Hi", 40);
    bold.style.bold = true;
    ShapeObject italic = text_box("Hi\nthere", 40);
    italic.style.italic = true;
    ShapeObject sans = text_box("Hi", 40);
    sans.style.font = "Fixture Sans";
    // Expected to measure the same as the regular `sans` box, so this case compares two results of
    // `text_box_size` instead of a width worked out by hand.
    ShapeObject sans_bold = sans;
    sans_bold.style.bold = true;
    const float b40 = fallback_width("Hi", 40);
    const Case cases[] = {
        {"empty", text_box("", 20), 10, std::ceil(line_advance(20) + 10)},
        {"trailing line feed", text_box("\n", 20), 10, std::ceil(2 * line_advance(20) + 10)},
        {"size 2 is drawn at 6 with a margin of 3", text_box("ab", 2), std::ceil(fallback_width("ab", 6) + 6),
         std::ceil(line_advance(6) + 6)},
        {"size 9000 is drawn at 5000 with a margin of 2250", text_box("a", 9000),
         std::ceil(fallback_width("a", 5000) + 4500), std::ceil(line_advance(5000) + 4500)},
        {"imitated bold widens", bold, std::ceil(b40 + std::ceil(40 * 0.045f) + 20), std::ceil(line_advance(40) + 20)},
        {"imitated italic leans", italic,
         std::ceil(fallback_width("there", 40) + std::ceil(0.2126f * 2 * line_advance(40)) + 20),
         std::ceil(2 * line_advance(40) + 20)},
        {"a real bold face adds nothing", sans_bold, text_box_size(sans).first, text_box_size(sans).second},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [w, h] = text_box_size(c.box);
        EXPECT_FLOAT_EQ(w, c.width);
        EXPECT_FLOAT_EQ(h, c.height);
    }
}

// The corner (-20.4, 5.5) rounds to (-20, 6). Twenty columns then lie left of the page, so the
// picture starts at 0 and is 20 narrower, while its height stays whole.
TEST(TextBoxRender, SitsAtTheRoundedCornerAndIsCutByThePage) {
    ShapeObject b = text_box("l", 40, {-20.4f, 5.5f});
    b.style.fill = FillKind::Solid;
    b.style.fill_color = {10, 20, 30, 255};
    const auto [w, h] = text_box_size(b);
    const auto r = render_object(b, 500, 500);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->left, 0);
    EXPECT_EQ(r->top, 6);
    EXPECT_EQ(r->image_width, static_cast<uint32_t>(w) - 20);
    EXPECT_EQ(r->image_height, static_cast<uint32_t>(h));

    // The glyph lands where its outline says: pen at the margin, baseline at scale × ascent.
    b.a = {100, 50};
    // Without the background the only alpha left is the glyph's, so `ink` measures the letter and
    // not the box.
    b.style.fill = FillKind::None;
    const auto lone = render_text_box(b, 500, 500);
    ASSERT_TRUE(lone);
    const GlyphOutline& l = fallback_font()->outline(fallback_font()->glyph_index(U'l'));
    const float s = 40.0f / 1121;
    const Bounds got = ink(*lone);
    // 110 is the corner at 100 plus the margin of 10, and 60 below is 50 + 10. The baseline falls
    // at 60 + 932 × 40 / 1121, about 93.3. Outline heights grow upwards from it, so `y_max` is
    // subtracted.
    EXPECT_NEAR(got.x0, 110 + l.x_min * s, 1);
    EXPECT_NEAR(got.x1, 110 + l.x_max * s, 1);
    EXPECT_NEAR(got.y0, 60 + (932 - l.y_max) * s, 1);
    EXPECT_NEAR(got.y1, 60 + 932 * s, 1);

    // A box wholly off the page or with a corner that is not finite gives no picture at all,
    // unlike an empty box on the page, which gives a transparent one. At y = -200 the box is 61
    // high and ends well above row 0.
    for (const PointF at : {PointF{600, 0}, PointF{0, -200}, PointF{NAN, 0}, PointF{0, INFINITY}}) {
        b.a = at;
        EXPECT_FALSE(render_text_box(b, 500, 500)) << at.x << "," << at.y;
    }
}

TEST(TextBoxRender, BackgroundIsARoundedBoxEvenWithoutText) {
    ShapeObject b = text_box("", 20, {0, 0});
    EXPECT_EQ(ink(*render_text_box(b, 100, 100)).x1, INT32_MIN) << "no background, no text: transparent";
    b.style.fill = FillKind::Solid;
    b.style.fill_color = {200, 100, 50, 128};
    const auto r = render_text_box(b, 100, 100);
    ASSERT_TRUE(r);
    // The empty box is 10 wide, so column 5 is its middle, and half the height keeps clear of the
    // rounded ends.
    const uint8_t* centre = px(*r, 5, r->image_height / 2);
    // Colour bytes are stored already multiplied by alpha: 200 × 128 / 255 is about 100.4, stored
    // as 100.
    EXPECT_EQ(std::vector<int>(centre, centre + 4), (std::vector<int>{100, 50, 25, 128})) << "premultiplied";
    // With a radius of 5 the arc's centre is (5, 5). Even the nearest point of the corner pixel,
    // (1, 1), is about 5.7 away, so the fill hardly reaches it.
    EXPECT_LT(px(*r, 0, 0)[3], 40) << "the automatic radius is the margin";
    // Zero asks for square corners; it is not the automatic radius, so the corner pixel now has
    // the full fill alpha.
    b.style.bg_radius = 0;
    EXPECT_EQ(px(*render_text_box(b, 100, 100), 0, 0)[3], 128);
}

TEST(TextBoxRender, TranslucentColourIsAppliedOnceWhereBoldPassesOverlap) {
    ShapeObject b = text_box("WW#", 60, {0, 0});
    b.style.bold = true;  // imitated: three passes over each other
    b.style.stroke = {0, 0, 255, 128};
    const auto r = render_text_box(b, 1000, 1000);
    ASSERT_TRUE(r);
    int top = 0;
    for (size_t i = 0; i < r->rgba.size(); i += 4) top = std::max<int>(top, r->rgba[i + 3]);
    // Blending the colour once per pass would give about 192 where two passes overlap and about
    // 223 where three do. Exactly 128 means coverage is joined first and the colour's alpha
    // applied once.
    EXPECT_EQ(top, 128);
}

TEST(TextBoxRender, ImitatedItalicLeansUpperLinesFurtherRight) {
    ShapeObject b = text_box("l\nl", 40, {0, 0});
    const auto upright = render_text_box(b, 500, 500);
    b.style.italic = true;
    const auto leaning = render_text_box(b, 500, 500);
    ASSERT_TRUE(upright && leaning);
    // Row 50, just where the second line begins: margin 10 plus an advance of about 41, cut to an
    // integer. The box sits at the page origin, so picture rows equal page rows.
    const int split = static_cast<int>(10 + line_advance(40));
    // Both pictures are measured at half coverage or more, so faint antialiased edges do not shift
    // the difference.
    const int lean0 = ink(*leaning, 127, 0, split).x0 - ink(*upright, 127, 0, split).x0;
    const int lean1 = ink(*leaning, 127, split).x0 - ink(*upright, 127, split).x0;
    // The lean grows with height, so the upper line moves further by 0.2126 × 41, about 8.7
    // pixels. The check on `lean1` adds that the lower line leans too.
    EXPECT_NEAR(lean0 - lean1, 0.2126 * line_advance(40), 1.5);
    EXPECT_GT(lean1, 0);
}

TEST(TextBoxRender, UnderlineSegmentsMoveWithTheirLines) {
    ShapeObject b = text_box("ab\nabcdefgh", 40, {0, 0});
    b.style.underline = true;
    // Right alignment gives the short first line a `start_x` above 0, so a rule drawn from the
    // block's left edge would be noticed.
    b.style.align = TextAlign::Right;
    const auto r = render_text_box(b, 1000, 1000);
    ASSERT_TRUE(r);
    const TextLayout l = layout_text(*fallback_font(), 40, b.text, TextAlign::Right);
    for (const LineRecord& line : l.lines) {
        // The rule starts 4 pixels under the baseline, and 1.2 more reaches its middle. The
        // descender of "g" may cross this row, but it lies within the rule's ends and cannot move
        // the bounds.
        const int row = static_cast<int>(10 + line.baseline_y + 4 + 1.2f);  // inside the 2.4-pixel rule
        const Bounds u = ink(*r, 200, row, row + 1);
        EXPECT_NEAR(u.x0, 10 + line.start_x, 1);
        EXPECT_NEAR(u.x1, 10 + line.start_x + line.line_width, 1);
    }
}

TEST(TextBoxRender, HugeBoxIsCutToThePageUnlessItMustTurn) {
    ShapeObject b = text_box(std::string(40, 'W'), 5000, {-1000, -1000});
    const auto cut = render_text_box(b, 300, 200);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->image_width, 300u);
    EXPECT_EQ(cut->image_height, 200u);
    b.angle = 30;  // drawn whole before turning: far above the image cap
    EXPECT_FALSE(render_text_box(b, 300, 200));
}

// Alpha-weighted centre of the ink, in page pixels (pixel centres at +0.5).
// Rows y0..y1 of `whole` (a picture of the same box) against `rows`, byte for byte.
void expect_same_rows(const RenderedObject& whole, const RenderedObject& rows, uint32_t y0) {
    // A failed ASSERT returns from this helper only, and the caller's loop goes on. The caller
    // must keep `y0` plus the height of `rows` within `whole`, as the comparison below does not
    // check it.
    ASSERT_EQ(rows.image_width, whole.image_width);
    ASSERT_EQ(rows.left, whole.left);
    // `y0` counts from the first row of the visible picture, not of the box; the two differ when
    // the page's top cuts the box.
    ASSERT_EQ(rows.top, whole.top + static_cast<int32_t>(y0));
    const size_t stride = size_t{whole.image_width} * 4;
    for (uint32_t y = 0; y < rows.image_height; ++y)
        ASSERT_TRUE(std::equal(rows.rgba.begin() + y * stride, rows.rgba.begin() + (y + 1) * stride,
                               whole.rgba.begin() + (y0 + y) * stride))
            << "row " << y0 + y;
}

// Styles whose painting reaches across rows in different ways: glyph rasters, the three
// passes of imitated bold, the imitated slant, underlines and the rounded background.
std::vector<ShapeObject> row_test_boxes() {
    // The middle line has to stay the widest, and the edit tests search for pieces of this text
    // and for its comma. A piece that is no longer found makes `replace` or `insert` throw
    // std::out_of_range.
    const std::string text = "Jig gy Áp\nmiddle line, quite long\n\tlast Wj_";
    std::vector<ShapeObject> boxes;
    boxes.push_back(text_box(text, 27, {30.4f, 20}));
    ShapeObject styled = text_box(text, 31, {12, -9});  // cut by the page's top
    styled.style.bold = styled.style.italic = styled.style.underline = true;
    styled.style.stroke = {200, 30, 60, 180};
    boxes.push_back(styled);
    ShapeObject boxed = text_box(text, 22, {5, 7});
    boxed.style.fill = FillKind::Solid;
    boxed.style.fill_color = {250, 240, 10, 160};
    boxed.style.bg_radius = 9;
    boxed.style.align = TextAlign::Justify;
    boxes.push_back(boxed);
    return boxes;
}

TEST(TextBoxRows, ArePaintedAsTheSameRowsOfTheWholePicture) {
    for (const ShapeObject& b : row_test_boxes()) {
        SCOPED_TRACE(b.style.font_size);
        const TextBoxMeasure m = measure_text_box(b);
        const auto whole = render_text_box(b, m, 900, 700);
        ASSERT_TRUE(whole);
        const uint32_t h = whole->image_height;
        // Ranges of many lengths starting on every few rows, across the painter's bands.
        std::vector<std::pair<uint32_t, uint32_t>> ranges{{0, h}, {h - 1, h}};
        // Lengths run from 1 to 23 and are cut at the last row: start 21 gives 22 rows, start 24
        // gives 2.
        for (uint32_t y0 = 0; y0 < h; y0 += 3) ranges.emplace_back(y0, std::min(h, y0 + 1 + y0 % 23));
        for (const auto& [y0, y1] : ranges) {
            SCOPED_TRACE(testing::Message() << y0 << ".." << y1);
            const auto rows = render_text_box_rows(b, m, 900, 700, y0, y1);
            ASSERT_TRUE(rows);
            EXPECT_EQ(rows->image_height, y1 - y0);
            expect_same_rows(*whole, *rows, y0);
        }
        // An empty range, a range past the last row and a turned box are refused with no picture;
        // the range is not clamped.
        EXPECT_FALSE(render_text_box_rows(b, m, 900, 700, 4, 4));
        EXPECT_FALSE(render_text_box_rows(b, m, 900, 700, 0, h + 1));
        ShapeObject turned = b;
        turned.angle = 10;
        EXPECT_FALSE(render_text_box_rows(turned, measure_text_box(turned), 900, 700, 0, 10));
    }
}

TEST(TextBoxRows, AnEditWithinTheBoxNamesEveryRowThatChanged) {
    // Each edit keeps the widest line (the middle one) and the number of lines, so the
    // picture keeps its size; accents, descenders and underlines reach into the next line.
    const std::vector<std::pair<std::string_view, std::string_view>> edits = {
        {"Jig gy Áp", "Jig gy Ap"}, {"Jig gy Áp", "Jig gy Áp"}, {"last Wj_", "last Wj"},
        {"\tlast", "\tÉast"},      {"Jig gy Áp", ""},           {"last Wj_", "ggggggg"},
    };
    for (const ShapeObject& before : row_test_boxes()) {
        const TextBoxMeasure mb = measure_text_box(before);
        const auto pb = render_text_box(before, mb, 900, 700);
        ASSERT_TRUE(pb);
        for (const auto& [from, to] : edits) {
            SCOPED_TRACE(std::string(to));
            ShapeObject after = before;
            // Only the piece itself is replaced and the line feeds stay, so even an edit to ""
            // leaves three lines.
            after.text.replace(after.text.find(from), from.size(), to);
            const TextBoxMeasure ma = measure_text_box(after);
            const auto rows = text_box_changed_rows(before, mb, after, ma, 900, 700);
            ASSERT_TRUE(rows);
            const auto pa = render_text_box(after, ma, 900, 700);
            ASSERT_TRUE(pa);
            // Equal sizes are needed before rows can be compared by the same offset in both
            // pictures.
            ASSERT_EQ(pa->rgba.size(), pb->rgba.size());
            const size_t stride = size_t{pa->image_width} * 4;
            for (uint32_t y = 0; y < pa->image_height; ++y) {
                // The range is half open and may be too wide but never too narrow: a row outside
                // it that differs would stay stale in a caller that repaints only the named rows.
                if (y >= rows->first && y < rows->second) continue;
                ASSERT_TRUE(std::equal(pa->rgba.begin() + y * stride, pa->rgba.begin() + (y + 1) * stride,
                                       pb->rgba.begin() + y * stride))
                    << "row " << y << " changed outside " << rows->first << ".." << rows->second;
            }
            // Equal texts must give an empty range. Otherwise the bound separates one line with
            // its overhang from a full repaint: at size 27 a line advances about 28 rows in a
            // picture about 97 high, and the limit is 64.
            if (from == to) EXPECT_EQ(rows->first, rows->second);
            else EXPECT_LT(rows->second - rows->first, pa->image_height * 2 / 3) << "one line's rows, not the box";
        }
    }
}

TEST(TextBoxRows, AnyOtherChangeMakesANewPicture) {
    const ShapeObject before = row_test_boxes().front();
    const TextBoxMeasure mb = measure_text_box(before);
    // Six copies, each changed in one respect and measured afresh below. An empty result means no
    // row range can describe the change. A further case needs a larger count here.
    std::vector<ShapeObject> changed(6, before);
    changed[0].text += "\nmore";                                      // one more line
    changed[1].text.insert(changed[1].text.find(','), "wider");       // the widest line grows
    changed[2].style.stroke[0] = 1;                                   // another colour
    changed[3].a.x += 1;                                              // moved
    changed[4].angle = 5;                                             // turned
    changed[5].style.align = TextAlign::Right;
    for (const ShapeObject& after : changed)
        EXPECT_FALSE(text_box_changed_rows(before, mb, after, measure_text_box(after), 900, 700));
}

// Gives a position finer than the whole pixels of `Bounds`: a lone pixel at page (3, 7) yields
// (3.5, 7.5). At least one pixel must have alpha, since otherwise the division is 0 / 0 and the
// result is NaN.
PointF ink_centre(const RenderedObject& r) {
    double sx = 0, sy = 0, sw = 0;
    for (uint32_t y = 0; y < r.image_height; ++y)
        for (uint32_t x = 0; x < r.image_width; ++x) {
            const double a = r.rgba[(static_cast<size_t>(y) * r.image_width + x) * 4 + 3];
            sx += a * (x + 0.5 + r.left), sy += a * (y + 0.5 + r.top), sw += a;
        }
    return {static_cast<float>(sx / sw), static_cast<float>(sy / sw)};
}

TEST(TextBoxTurned, QuarterTurnKeepsTheBoxCentre) {
    ShapeObject b = text_box("Hello", 40, {100, 100});
    b.style.fill = FillKind::Solid;
    b.style.fill_color = {0, 0, 0, 255};
    // Square corners and an opaque fill make the picture's edges the box's edges, so its size can
    // be compared exactly.
    b.style.bg_radius = 0;
    const auto [w, h] = text_box_size(b);
    b.angle = 90;
    const auto r = render_object(b, 1000, 1000);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->image_width, static_cast<uint32_t>(h));
    EXPECT_EQ(r->image_height, static_cast<uint32_t>(w));
    // The centre stays at 100 + w / 2 while the width becomes h, so the left edge is 100 + (w - h)
    // / 2. The top moves by the same amount the other way.
    EXPECT_EQ(r->left, 100 + (static_cast<int>(w) - static_cast<int>(h)) / 2);
    EXPECT_EQ(r->top, 100 + (static_cast<int>(h) - static_cast<int>(w)) / 2);
    // The first letter, at the box's left end, turns to the top.
    const Bounds top_half = ink(*r, 0, 0, r->image_height / 2);
    ShapeObject text_only = b;
    // With the opaque fill the weighted centre would be the middle of the box whatever the letters
    // did, so the fill goes and only the text has weight.
    text_only.style.fill = FillKind::None;
    const auto t = render_object(text_only, 1000, 1000);
    ASSERT_TRUE(t);
    EXPECT_LT(ink_centre(*t).y, r->top + r->image_height / 2.0f) << "H comes first, on top";
    EXPECT_GT(top_half.x1, top_half.x0);
}

TEST(TextBoxTurned, CrossingThePageEdgeNeitherShiftsNorLosesWhatTurnsIn) {
    ShapeObject b = text_box("Turned text\nsecond line", 30, {300, 200});
    b.angle = 30;
    b.style.fill = FillKind::Solid;
    b.style.fill_color = {90, 200, 40, 180};
    const auto whole = render_object(b, 2000, 2000);
    ASSERT_TRUE(whole);
    // Left and top above 0 show that `whole` was not cut on those sides and can serve as the full
    // reference.
    ASSERT_GT(whole->left, 0);
    ASSERT_GT(whole->top, 0);
    // The same box moved so that its upright corner lies off the page to the left and top,
    // while turned parts still reach in.
    const int dx = whole->left + 40, dy = whole->top + 25;
    // The shift is in whole pixels, so the turned box is sampled at the same fractions and the
    // bytes can match exactly. The turned picture would now start at (-40, -25), and the page
    // removes those columns and rows.
    b.a = {b.a.x - dx, b.a.y - dy};
    const auto cut = render_object(b, 2000, 2000);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->left, 0);
    EXPECT_EQ(cut->top, 0);
    ASSERT_EQ(cut->image_width, whole->image_width - 40);
    ASSERT_EQ(cut->image_height, whole->image_height - 25);
    for (uint32_t y = 0; y < cut->image_height; ++y)
        for (uint32_t x = 0; x < cut->image_width; ++x)
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(px(*cut, x, y)[c], px(*whole, x + dx, y + dy)[c]) << x << "," << y;
}

TEST(TextBoxTurned, CaretAndTextTurnAboutTheSameCentre) {
    for (const float angle : {90.0f, 33.0f, -140.0f}) {
        SCOPED_TRACE(angle);
        ShapeObject b = text_box("l", 60, {300, 200});
        const auto upright = render_object(b, 800, 800);
        ASSERT_TRUE(upright);
        b.a = {40, -10};  // the upright box now starts above the page; the glyph stays on it
        b.angle = angle;
        const auto turned = render_object(b, 800, 800);
        ASSERT_TRUE(turned);
        // The centre comes from the metrics the caret uses, while the ink comes from the renderer,
        // so the test fails if the two turn about different points.
        const TextBoxMetrics m = text_box_metrics(b);
        const PointF c0 = ink_centre(*upright);
        // 260 and 210 are the moves from (300, 200) to (40, -10). They must change together with
        // either corner.
        const PointF c{c0.x - 260, c0.y - 210};  // back to the box's real place
        const float rad = angle * 0.017453292f;
        // With y pointing down, a positive angle turns clockwise on screen: at 90 degrees an
        // offset (dx, dy) becomes (-dy, dx), so a point left of the centre goes to the top.
        const PointF want{m.centre.x + std::cos(rad) * (c.x - m.centre.x) - std::sin(rad) * (c.y - m.centre.y),
                          m.centre.y + std::sin(rad) * (c.x - m.centre.x) + std::cos(rad) * (c.y - m.centre.y)};
        const PointF got = ink_centre(*turned);
        EXPECT_NEAR(got.x, want.x, 1.0);
        EXPECT_NEAR(got.y, want.y, 1.0);
    }
}

}  // namespace
}  // namespace bw
