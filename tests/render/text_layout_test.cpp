/*
 * Checks line breaking, metrics, kerning, alignment and justification of laid-out text, using the
 * fallback font so that expected positions can be computed from its font units. The fixture
 * supplies the font, the scale and a width helper. Most expectations are either unit arithmetic or
 * differences between measured widths, so a change to the fallback face can break them.
 */
#include "core/render/text_layout.h"

#include <gtest/gtest.h>

#include "core/render/fallback_font.h"

namespace bw {
namespace {

class TextLayoutTest : public testing::Test {
protected:
    // Must stay declared before the reference below, since members initialize in declaration order
    // and the reference dereferences this handle.
    FontHandle handle = fallback_font();
    const OutlineFont& font = *handle;
    // The fallback face's metrics at 20 pixels.
    const float scale = 20.0f / (932 + 189);
    // Ascent plus descent fills the 20 pixels and the 28 units of gap add about 0.5, so lines
    // advance by about 20.5 pixels.
    const float advance_line = 20.0f + 28 * scale;
    float width_of(std::string_view text, float size = 20) const {
        return layout_text(font, size, text, TextAlign::Left).block_width;
    }
};

TEST_F(TextLayoutTest, EmptyTextAndTrailingLineFeedEachMakeALine) {
    const TextLayout empty = layout_text(font, 20, "", TextAlign::Left);
    EXPECT_EQ(empty.lines.size(), 1u);
    EXPECT_EQ(empty.block_width, 0);
    EXPECT_FLOAT_EQ(empty.block_height, advance_line);
    ASSERT_EQ(empty.caret_stops.size(), 1u);
    EXPECT_EQ(empty.caret_stops[0].x, 0);

    const TextLayout two = layout_text(font, 20, "ab\n", TextAlign::Left);
    // Stops the test here on a wrong count, because the checks below index into the vectors.
    ASSERT_EQ(two.lines.size(), 2u);
    EXPECT_FLOAT_EQ(two.block_height, 2 * advance_line);
    // Two characters and the end of line 0, then the end of the empty line 1.
    ASSERT_EQ(two.caret_stops.size(), 4u);
    EXPECT_EQ(two.caret_stops[2].line, 0u);
    EXPECT_EQ(two.caret_stops[3].line, 1u);
    EXPECT_EQ(two.caret_stops[3].x, 0);
    EXPECT_FLOAT_EQ(two.lines[1].baseline_y, advance_line + 932 * scale);
    EXPECT_EQ(two.glyphs.size(), 2u);
}

TEST_F(TextLayoutTest, KerningMovesTheNextGlyph) {
    const TextLayout l = layout_text(font, 20, "AV", TextAlign::Left);
    ASSERT_EQ(l.glyphs.size(), 2u);
    // The pair pulls the second glyph back by 50 units: 641 - 50 = 591 units, about 10.54 pixels.
    // The same shift carries into the block width below.
    EXPECT_FLOAT_EQ(l.glyphs[1].pen_x, 641 * scale - 50 * scale);
    EXPECT_FLOAT_EQ(l.block_width, 641 * scale - 50 * scale + 624 * scale);
    EXPECT_EQ(l.glyphs[0].scale_x, 20);
    EXPECT_EQ(l.glyphs[0].scale_y, 20);
    // A carriage return is a character like any other, never a line break.
    EXPECT_EQ(layout_text(font, 20, "A\rV", TextAlign::Left).lines.size(), 1u);
}

TEST_F(TextLayoutTest, AlignmentMovesEachLineByItsSlack) {
    const std::string text = "a b c\nabcdefghijkl\nab  ";
    // The middle line is the widest, so it sets the block width and the other lines' slack is
    // measured against it.
    const float w0 = width_of("a b c"), w1 = width_of("abcdefghijkl"), w2 = width_of("ab  ");
    struct Case {
        TextAlign align;
        float start0, start2;
    };
    const Case cases[] = {
        {TextAlign::Left, 0, 0},
        {TextAlign::Center, (w1 - w0) / 2, (w1 - w2) / 2},
        {TextAlign::Right, w1 - w0, w1 - w2},
        {TextAlign::Justify, 0, 0},
    };
    for (const Case& c : cases) {
        const TextLayout l = layout_text(font, 20, text, c.align);
        SCOPED_TRACE(static_cast<int>(c.align));
        ASSERT_EQ(l.lines.size(), 3u);
        EXPECT_FLOAT_EQ(l.block_width, w1);
        EXPECT_FLOAT_EQ(l.lines[0].start_x, c.start0);
        EXPECT_FLOAT_EQ(l.lines[2].start_x, c.start2);
        EXPECT_FLOAT_EQ(l.caret_stops[0].x, c.start0);
    }
}

TEST_F(TextLayoutTest, JustifyWidensInnerSpacesOfAllButTheLastLine) {
    // The third line sets the block width, so this is the space the first line has to spread over
    // its two inner spaces.
    const float slack = width_of("abcdefghijkl") - width_of("a b c");
    const TextLayout l = layout_text(font, 20, "a b c\nab  \nabcdefghijkl\na b", TextAlign::Justify);
    ASSERT_EQ(l.lines.size(), 4u);
    // The same text aligned left is the baseline, so the comparisons isolate what justification
    // adds.
    const TextLayout plain = layout_text(font, 20, "a b c\nab  \nabcdefghijkl\na b", TextAlign::Left);
    // Line 0: "a", " ", "b", " ", "c" – each space gets half the slack.
    EXPECT_FLOAT_EQ(l.caret_stops[2].x, plain.caret_stops[2].x + slack / 2);
    // Stop 4 is before "c", after both widened spaces, so it moves by the whole slack, while stop
    // 2, before "b", has passed only one.
    EXPECT_FLOAT_EQ(l.caret_stops[4].x, plain.caret_stops[4].x + slack);
    EXPECT_FLOAT_EQ(l.lines[0].line_width, l.block_width);
    // Line 1 has only trailing spaces: not widened at all.
    EXPECT_FLOAT_EQ(l.lines[1].line_width, plain.lines[1].line_width);
    // The last line stays as it is.
    EXPECT_FLOAT_EQ(l.lines[3].line_width, plain.lines[3].line_width);
}

}  // namespace
}  // namespace bw
