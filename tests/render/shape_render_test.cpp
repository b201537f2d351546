/*
 * Checks render_object, which turns a ShapeObject and a page size into a picture covering only the
 * part of the page the shape can touch. Tests build an object with shape, change its style, render
 * it and read page positions through at, which hides where the picture starts. The first tests
 * cover the region and the cases that give no picture; the rest sample pixels of fills, hatching,
 * polygons, line ends and arrows. Stroke is blue and fill is red, so a sampled colour tells which
 * of the two painted it.
 */
#include "core/render/shape_render.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "core/render/text_box.h"

namespace bw {
namespace {

using Px = std::array<int, 4>;

// The rendered pixel at a page position; transparent outside the picture.
Px at(const RenderedObject& r, int x, int y) {
    // The size is cast to int before comparing, because a negative lx compared with an unsigned
    // width would turn into a huge number. The bytes returned are premultiplied by alpha.
    const int lx = x - r.left, ly = y - r.top;
    if (lx < 0 || ly < 0 || lx >= static_cast<int>(r.image_width) || ly >= static_cast<int>(r.image_height)) {
        return {0, 0, 0, 0};
    }
    const uint8_t* p = r.rgba.data() + (static_cast<size_t>(ly) * r.image_width + lx) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// The fill kind and the width of 4 are left at their defaults, so a closed shape is only an
// outline until a test sets style.fill.
ShapeObject shape(Tool tool, PointF a, PointF b) {
    ShapeObject s;
    s.tool = tool;
    s.a = a;
    s.b = b;
    s.style.stroke = {0, 0, 255, 255};
    s.style.fill_color = {255, 0, 0, 255};
    return s;
}

constexpr Px kBlue{0, 0, 255, 255};
constexpr Px kRed{255, 0, 0, 255};
constexpr Px kClear{0, 0, 0, 0};

TEST(ShapeRender, ImageRegionFollowsBoundsAndMargin) {
    struct Case {
        const char* name;
        ShapeObject obj;
        bool drawn;
        int left, top, w, h;
    };
    ShapeObject rect = shape(Tool::Rectangle, {100, 100}, {150, 130});  // sharp: margin 8 + 2×4 + 3
    ShapeObject round_rect = rect;
    round_rect.style.radius = 6;  // round: margin 8 + 4 + 3
    ShapeObject circle = shape(Tool::Circle, {100, 100}, {110, 100});
    ShapeObject squared = shape(Tool::Rectangle, {200, 200}, {190, 150});
    squared.style.square = true;  // b becomes (150, 150): a square up and to the left
    squared.style.width = 0;      // margin 8 + 3
    ShapeObject edge = shape(Tool::Rectangle, {-40, 10}, {20, 30});
    ShapeObject outside = shape(Tool::Rectangle, {-400, 10}, {-100, 30});
    ShapeObject short_arrow = shape(Tool::Arrow, {0, 0}, {0.4f, 0});
    ShapeObject half_arrow = shape(Tool::Arrow, {10, 10}, {10.5f, 10});
    ShapeObject nan_rect = shape(Tool::Rectangle, {NAN, 0}, {10, 10});
    ShapeObject pen = shape(Tool::Pen, {10, 10}, {50, 50});
    ShapeObject gradient = shape(Tool::Gradient, {10, 10}, {50, 50});
    ShapeObject rotated = shape(Tool::Rectangle, {100, 100}, {200, 120});
    rotated.angle = 90;  // 20 × 100 about (150, 110); margin 8 + 0 + 3
    rotated.style.width = 0;

    // Left is the smallest x minus the margin, and the width is the extent plus two margins. The
    // sharp rectangle has margin 19: 100 - 19 = 81 and 50 + 38 = 88. The circle has radius 10 and
    // margin 15: 100 - 25 = 75 and 20 + 30 = 50. The turned rectangle spans x 140 to 160 and y 60
    // to 160, so margin 11 gives 129, 49, 42 and 122. The rectangle cut by the page starts at 0
    // and ends at 20 + 19 = 39.
    const Case cases[] = {
        {"sharp rectangle", rect, true, 81, 81, 88, 68},
        {"round rectangle", round_rect, true, 85, 85, 80, 60},
        {"circle", circle, true, 75, 75, 50, 50},
        {"square up-left", squared, true, 139, 139, 72, 72},
        {"cut at the page edge", edge, true, 0, 0, 39, 49},
        {"wholly outside", outside, false},
        {"arrow shorter than half a pixel", short_arrow, false},
        {"arrow of half a pixel", half_arrow, true, 0, 0, 26, 26},
        {"NaN corner", nan_rect, false},
        {"pen tool", pen, false},
        {"gradient tool", gradient, false},
        {"rectangle turned 90°", rotated, true, 129, 49, 42, 122},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = render_object(c.obj, 500, 400);
        ASSERT_EQ(r.has_value(), c.drawn);
        // Cases without a picture leave their region numbers at 0, and there is nothing to compare
        // them with.
        if (!r) continue;
        EXPECT_EQ(r->left, c.left);
        EXPECT_EQ(r->top, c.top);
        EXPECT_EQ(r->image_width, static_cast<uint32_t>(c.w));
        EXPECT_EQ(r->image_height, static_cast<uint32_t>(c.h));
        EXPECT_EQ(r->rgba.size(), static_cast<size_t>(c.w) * c.h * 4);
    }
}

TEST(ShapeRender, TooWideForTheRasteriserGivesNothing) {
    // The line fills the whole page width, so its picture would need 600,000,000 × 4 bytes for a
    // single row. The call must return nothing instead.
    ShapeObject line = shape(Tool::Line, {0, 0.5f}, {6e8f, 0.5f});
    EXPECT_FALSE(render_object(line, 600000000u, 1).has_value());
}

TEST(ShapeRender, TextBoxesGoToTheTextRenderer) {
    ShapeObject box = shape(Tool::Text, {10, 10}, {100, 40});
    box.text = "Olá";
    const auto a = render_object(box, 300, 200);
    const auto b = render_text_box(box, 300, 200);
    // Both paths must agree on whether there is a picture at all; the pixels are compared only
    // when there is one.
    ASSERT_EQ(a.has_value(), b.has_value());
    if (a) {
        EXPECT_EQ(a->rgba, b->rgba);
        EXPECT_EQ(a->left, b->left);
    }
}

TEST(ShapeRender, FillsAndOutlinesAwayFromEdges) {
    ShapeObject solid = shape(Tool::Rectangle, {100, 100}, {200, 160});
    solid.style.fill = FillKind::Solid;
    // Half-transparent on purpose: 200 × 128 / 255 is about 100, so the stored bytes differ from
    // the plain colour.
    solid.style.fill_color = {200, 100, 50, 128};
    solid.style.width = 0;
    auto r = render_object(solid, 400, 400);
    ASSERT_TRUE(r);
    const Px inside = at(*r, 150, 130);
    EXPECT_NEAR(inside[0], 100, 1);  // premultiplied
    EXPECT_NEAR(inside[1], 50, 1);
    EXPECT_NEAR(inside[2], 25, 1);
    EXPECT_EQ(inside[3], 128);
    EXPECT_EQ(at(*r, 95, 130), kClear);

    ShapeObject outlined = shape(Tool::Rectangle, {100, 100}, {200, 160});
    outlined.style.width = 4;
    r = render_object(outlined, 400, 400);
    ASSERT_TRUE(r);
    // A width of 4 paints 2 pixels on either side of the edge, so the top edge covers rows 98 to
    // 101.
    EXPECT_EQ(at(*r, 150, 100), kBlue);
    EXPECT_EQ(at(*r, 101, 101), kBlue);
    EXPECT_EQ(at(*r, 150, 130), kClear);
    // Sharp corners are mitred: the corner pixel just outside the rectangle is covered.
    EXPECT_EQ(at(*r, 98, 98), kBlue);

    ShapeObject rounded = outlined;
    rounded.style.radius = 0.6f;  // r = 0.6 but the stored radius asks for round joins
    rounded.b = {200, 101};       // one pixel high: r becomes 0.5, plain corners
    r = render_object(rounded, 400, 400);
    ASSERT_TRUE(r);
    // The centre of this pixel is 1.5 from the corner on both axes, which is 2.12 in all and
    // beyond the join's radius of 2, so it is only partly covered.
    EXPECT_LT(at(*r, 98, 98)[3], 200);  // round join: the far corner is not filled
    EXPECT_EQ(at(*r, 150, 100), kBlue);
}

TEST(ShapeRender, HatchLinesRunAt45DegreesInsideTheBody) {
    // The second pass moves the corners a million pixels out. The same pixels are sampled, so the
    // lines must depend on page coordinates and not on where the body begins.
    for (float offset : {0.0f, 1e6f}) {
        SCOPED_TRACE(offset);
        // A body far from the page keeps its lines on the grid x + y ≡ 0 (mod 10).
        ShapeObject hatched = shape(Tool::Rectangle, {20 - offset, 20 - offset}, {120 + offset, 120 + offset});
        hatched.style.fill = FillKind::Hatch;
        hatched.style.hatch_gap = 10;
        hatched.style.hatch_width = 2;
        hatched.style.width = 0;
        const auto r = render_object(hatched, 200, 200);
        ASSERT_TRUE(r);
        EXPECT_EQ(at(*r, 44, 55), kRed);  // pixel centre on x + y = 100
        EXPECT_EQ(at(*r, 47, 47), kClear);
        if (offset == 0) {
            EXPECT_EQ(at(*r, 14, 15), kClear);
        }  // on a line, but outside the body
    }
    ShapeObject tiny_gap = shape(Tool::Rectangle, {20, 20}, {120, 120});
    tiny_gap.style.fill = FillKind::Hatch;
    tiny_gap.style.hatch_gap = 0.5f;  // drawn as 2
    tiny_gap.style.hatch_width = 0.5f;
    tiny_gap.style.width = 0;
    const auto r = render_object(tiny_gap, 200, 200);
    ASSERT_TRUE(r);
    EXPECT_GT(at(*r, 50, 50)[3], 0);
    EXPECT_LT(at(*r, 50, 50)[3], 255);
}

TEST(ShapeRender, HugeHatchedShapeFinishes) {
    // Stepping through every line of a body 2e30 wide would not end in practice, so the lines have
    // to be limited to the page. The picture is cut to the page width as well.
    ShapeObject huge = shape(Tool::Rectangle, {-1e30f, -1e30f}, {1e30f, 1e30f});
    huge.style.fill = FillKind::Hatch;
    huge.style.hatch_gap = 2;
    const auto r = render_object(huge, 300, 300);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->image_width, 300u);
    int drawn = 0;
    for (int x = 0; x < 300; ++x) drawn += at(*r, x, 150)[3] > 0;
    EXPECT_GT(drawn, 100);
}

TEST(ShapeRender, FarReachingShapesDrawTheirVisiblePart) {
    // Beyond the rasteriser's fixed-point range, paths are cut to it first.
    ShapeObject line = shape(Tool::Line, {-1e30f, 50}, {1e30f, 50});
    line.style.width = 4;
    auto r = render_object(line, 100, 100);
    ASSERT_TRUE(r);
    // The line is 4 wide around y 50 and covers rows 48 to 51, so rows 50 and 49 are solid and row
    // 60 is empty.
    EXPECT_EQ(at(*r, 10, 50), kBlue);
    EXPECT_EQ(at(*r, 90, 49), kBlue);
    EXPECT_EQ(at(*r, 50, 60), kClear);

    ShapeObject disc = shape(Tool::Circle, {50, 50}, {1e18f, 50});
    // The radius is so large that the page lies deep inside the disc, and both opposite corners
    // must show fill and not outline.
    disc.style.fill = FillKind::Solid;
    r = render_object(disc, 100, 100);
    ASSERT_TRUE(r);
    EXPECT_EQ(at(*r, 0, 0), kRed);
    EXPECT_EQ(at(*r, 99, 99), kRed);

    // A circle of radius 10^7 whose right edge crosses the page at x = 50.
    ShapeObject edge = shape(Tool::Circle, {-1e7f + 50, 50}, {50, 50});
    edge.style.fill = FillKind::Solid;
    edge.style.width = 0;
    r = render_object(edge, 100, 100);
    ASSERT_TRUE(r);
    EXPECT_EQ(at(*r, 45, 50), kRed);
    EXPECT_EQ(at(*r, 55, 50), kClear);
    // Fifty pixels above the middle, an arc of this radius has moved back by only 50² / (2 × 10^7)
    // = 0.000125 pixels, so the edge is still at x 50.
    EXPECT_EQ(at(*r, 45, 0), kRed);
}

TEST(ShapeRender, PolygonsStartAboveTheCentre) {
    // The second point lies straight below the centre, yet the spike points up: here it sets the
    // radius of 100 and not the direction.
    ShapeObject star = shape(Tool::Polygon, {200, 200}, {200, 300});
    star.style.fill = FillKind::Solid;
    star.style.width = 0;
    const auto r = render_object(star, 400, 400);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->top, 89);  // outer radius 100 above, margin 8 + 0 + 3
    EXPECT_EQ(at(*r, 200, 108), kRed);    // in the top spike
    EXPECT_EQ(at(*r, 170, 110), kClear);  // beside it
    EXPECT_EQ(at(*r, 200, 200), kRed);
    // Inner vertices at 38.2: straight below the centre lies a notch between two spikes.
    EXPECT_EQ(at(*r, 200, 236), kRed);
    // The notch is at 200 + 38.2 = 238.2, so row 236 is still filled and row 242 is not.
    EXPECT_EQ(at(*r, 200, 242), kClear);

    ShapeObject triangle = star;
    triangle.style.poly = PolyKind::Triangle;
    const auto t = render_object(triangle, 400, 400);
    ASSERT_TRUE(t);
    EXPECT_EQ(at(*t, 200, 110), kRed);
    // The corners of the triangle lie on a circle of radius 100, which puts the base half a radius
    // below the centre.
    EXPECT_EQ(at(*t, 200, 255), kClear);  // the base lies at y = 250
}

TEST(ShapeRender, CircleLooksTheSameTurned) {
    ShapeObject circle = shape(Tool::Circle, {100, 100}, {140, 100});
    circle.style.fill = FillKind::Solid;
    const auto a = render_object(circle, 300, 300);
    circle.angle = 30;
    const auto b = render_object(circle, 300, 300);
    ASSERT_TRUE(a && b);
    int worst = 0;
    // The window holds the whole disc, which reaches 42 pixels from its centre with the outline.
    // Reading through at keeps the comparison right even if the two pictures start at different
    // places.
    for (int y = 40; y < 160; ++y)
        for (int x = 40; x < 160; ++x)
            for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(at(*a, x, y)[c] - at(*b, x, y)[c]));
    EXPECT_LE(worst, 32);  // the rasteriser flattens curves to within 0.1 pixel
}

TEST(ShapeRender, LineEnds) {
    ShapeObject line = shape(Tool::Line, {100, 100}, {200, 100});
    line.style.width = 4;
    line.style.line_end = LineEnd::Round;
    auto r = render_object(line, 300, 300);
    ASSERT_TRUE(r);
    EXPECT_EQ(at(*r, 150, 99), kBlue);
    // The cap is a half disc of radius 2 around the end point. This pixel's centre is 2.12 away,
    // so less than half of it is covered.
    EXPECT_LT(at(*r, 201, 98)[3], 128);
    EXPECT_EQ(at(*r, 203, 100), kClear);

    line.style.line_end = LineEnd::Square;  // 2 pixels beyond
    r = render_object(line, 300, 300);
    // The square end fills the corner that the round one leaves out, and stops at x 202.
    EXPECT_EQ(at(*r, 201, 98), kBlue);
    EXPECT_EQ(at(*r, 202, 100), kClear);

    line.style.line_end = LineEnd::Point;  // butt ends and pointed caps 4 pixels long
    r = render_object(line, 300, 300);
    // The cap narrows from half width 2 at x 200 to 0 at x 204. At 202 it is still 1 on each side
    // of the axis, enough to fill this pixel, while at 203 only a sliver is left and row 98 is cut
    // by the slope.
    EXPECT_EQ(at(*r, 201, 100), kBlue);
    EXPECT_EQ(at(*r, 98, 100), kBlue);
    EXPECT_GT(at(*r, 203, 100)[3], 0);
    EXPECT_EQ(at(*r, 205, 100), kClear);
    EXPECT_EQ(at(*r, 201, 98)[3] < 255, true);
}

TEST(ShapeRender, Arrows) {
    ShapeObject hollow = shape(Tool::Arrow, {100, 100}, {300, 100});
    hollow.style.arrow_kind = ArrowKind::Hollow;
    hollow.style.fill = FillKind::Solid;  // never filled
    hollow.style.width = 2;
    auto r = render_object(hollow, 400, 200);
    ASSERT_TRUE(r);
    EXPECT_EQ(at(*r, 150, 100), kClear);  // inside the 16-pixel shaft
    // The shaft reaches 8 to each side, so its upper edge is at y 92, and an outline of width 2
    // covers rows 91 and 92.
    EXPECT_EQ(at(*r, 150, 92), kBlue);    // its outline

    ShapeObject solid = shape(Tool::Arrow, {100, 100}, {300, 100});
    solid.style.arrow_kind = ArrowKind::Solid;
    solid.style.width = 2;  // head length 16, half width 8.8
    r = render_object(solid, 400, 200);
    ASSERT_TRUE(r);
    // The head runs from x 284 to the tip at 300. Ten pixels before the tip its half width is 8.8
    // × 10 / 16 = 5.5, so 3 above the axis is inside. The pixel at x 280 lies before the head,
    // where only the 2-pixel shaft is drawn.
    EXPECT_EQ(at(*r, 290, 97), kBlue);
    EXPECT_EQ(at(*r, 280, 90), kClear);
    EXPECT_EQ(at(*r, 150, 100), kBlue);

    // A translucent open head is blended over the shaft where they overlap.
    ShapeObject open = shape(Tool::Arrow, {100, 100}, {200, 100});
    open.style.arrow_kind = ArrowKind::Open;
    open.style.stroke = {0, 0, 255, 128};
    r = render_object(open, 400, 200);
    ASSERT_TRUE(r);
    EXPECT_NEAR(at(*r, 150, 100)[3], 128, 1);
    // Alpha 128 over alpha 128 gives about 128 + 128 × 127 / 255 = 192, whereas a single combined
    // path would stay at 128.
    EXPECT_GT(at(*r, 196, 100)[3], 180);

    // Width 0: hollow arrows draw nothing visible, the others still a 1-pixel line.
    hollow.style.width = 0;
    r = render_object(hollow, 400, 200);
    // A picture is still returned for the hollow arrow; its bytes are simply all 0.
    ASSERT_TRUE(r);
    bool any = false;
    for (uint8_t v : r->rgba) any |= v != 0;
    EXPECT_FALSE(any);
    open.style.width = 0;
    open.style.stroke = {0, 0, 255, 255};
    r = render_object(open, 400, 200);
    EXPECT_GT(at(*r, 150, 100)[3], 0);
}

}  // namespace
}  // namespace bw
