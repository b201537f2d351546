#include <gtest/gtest.h>

#include <cmath>

#include "core/render/shape_render.h"
#include "core/render/text_box.h"

namespace bw {
namespace {

ShapeObject shape(Tool tool, PointF a, PointF b, float angle = 0) {
    ShapeObject o;
    o.tool = tool;
    o.a = a;
    o.b = b;
    o.angle = angle;
    o.text = "Caderno\nde notas";
    o.style.width = 5;
    return o;
}

TEST(ShapeExtent, CoversExactlyWhatRenderingDraws) {
    // Well inside a large page, the picture is the extent rounded outwards.
    const ShapeObject cases[] = {
        shape(Tool::Arrow, {300, 300}, {420, 380}),
        shape(Tool::Rectangle, {300, 300}, {420, 380}, 30),
        shape(Tool::Circle, {500, 500}, {560, 580}),
        shape(Tool::Line, {300, 300}, {420, 310}),
        shape(Tool::Polygon, {500, 500}, {530, 470}, 10),
        shape(Tool::Text, {400, 400}, {500, 450}, 35),
    };
    for (const ShapeObject& o : cases) {
        const std::optional<RectF> e = shape_extent(o);
        const std::optional<RenderedObject> r = render_object(o, 2000, 2000);
        ASSERT_TRUE(e && r) << int(o.tool);
        EXPECT_LE(double(r->left), std::floor(e->left) + 1) << int(o.tool);
        EXPECT_GE(double(r->left), std::floor(e->left) - 1) << int(o.tool);
        EXPECT_LE(double(r->top), std::floor(e->top) + 1) << int(o.tool);
        EXPECT_GE(double(r->left + int32_t(r->image_width)), std::floor(e->right)) << int(o.tool);
        EXPECT_LE(double(r->left + int32_t(r->image_width)), std::ceil(e->right) + 1) << int(o.tool);
        EXPECT_GE(double(r->top + int32_t(r->image_height)), std::floor(e->bottom)) << int(o.tool);
    }
}

TEST(ShapeExtent, ReachesBeyondThePoints) {
    // A circle is its centre ± the radius, whatever direction the second point gives.
    const RectF c = *shape_extent(shape(Tool::Circle, {0, 0}, {30, 40}));
    EXPECT_LT(c.left, -50);
    EXPECT_GT(c.bottom, 50);
    // A square turned by 45° reaches √2 times as far from its centre.
    const RectF r = *shape_extent(shape(Tool::Rectangle, {-100, -100}, {100, 100}, 45));
    EXPECT_LT(r.left, -141);
    // A text box covers its measured box, turned about its centre.
    const ShapeObject t = shape(Tool::Text, {10, 20}, {11, 21});
    const auto [w, h] = text_box_size(t);
    EXPECT_EQ(*shape_extent(t), (RectF{10, 20, 10 + w, 20 + h}));
    // Nothing drawn, nothing covered.
    EXPECT_FALSE(shape_extent(shape(Tool::Arrow, {1, 1}, {1, 1})));
    EXPECT_FALSE(shape_extent(shape(Tool::Pen, {1, 1}, {9, 9})));
}

}  // namespace
}  // namespace bw
