/*
 * Exercises the layer operations on small hand-built documents: naming, bounds, rasterizing,
 * growing to the page, rendering one layer, selections and merge lists. The tests push pixel or
 * shape layers with known ids, call an operation, then read the result from the document or the
 * return value. Where a test makes several calls on one document, later checks depend on what the
 * earlier calls left behind. Buffer identity is checked apart from pixel values, to tell a reused
 * buffer from an equal copy.
 */
#include "core/render/layer_ops.h"

#include <gtest/gtest.h>

#include "render/test_layers.h"

namespace bw {
namespace {

using testing::filled_layer;
using testing::shape_layer;

Layer named(const char* name) {
    Layer l;
    l.name = name;
    return l;
}

TEST(LayerOps, NextLayerName) {
    struct Case {
        std::vector<const char*> names;
        const char* prefix;
        const char* expected;
    };
    // The expected number is one more than the larger of two values: the highest number read after
    // the prefix, and the count of names beginning with the prefix. "Camada", "Camada x" and
    // "Camada 1" give max(1, 3) + 1 = 4. "Camadas" counts although no space follows the prefix,
    // "camada 9" does not because case matters, and "Texto -5" counts without supplying a number.
    const Case cases[] = {
        {{"Camada 1", "Camada 7", "Fundo"}, "Camada", "Camada 8"},
        {{"Camada", "Camada x", "Camada 1"}, "Camada", "Camada 4"},
        {{}, "Camada", "Camada 1"},
        {{"Camadas"}, "Camada", "Camada 2"},
        {{"Texto +5"}, "Texto", "Texto 6"},
        {{"Texto -5", "Texto 5a"}, "Texto", "Texto 3"},
        {{"Texto  12  extra"}, "Texto", "Texto 13"},
        {{"Texto +"}, "Texto", "Texto 2"},
        {{"camada 9"}, "Camada", "Camada 1"},
        {{"Cópia 18446744073709551614"}, "Cópia", "Cópia 18446744073709551615"},
        // Too large to increment (or to read at all): no number.
        {{"Cópia 18446744073709551615"}, "Cópia", "Cópia 2"},
        {{"Cópia 99999999999999999999"}, "Cópia", "Cópia 2"},
    };
    for (const Case& c : cases) {
        std::vector<Layer> layers;
        for (const char* n : c.names) layers.push_back(named(n));
        EXPECT_EQ(next_layer_name(layers, c.prefix), c.expected) << c.expected;
    }
}

Document page(uint32_t w, uint32_t h) {
    Document doc;
    doc.width = w;
    doc.height = h;
    return doc;
}

ShapeObject filled_rect(PointF a, PointF b) {
    ShapeObject s;
    s.tool = Tool::Rectangle;
    s.a = a;
    s.b = b;
    s.style.fill = FillKind::Solid;
    s.style.fill_color = {0, 0, 255, 255};
    // With no outline the drawn pixels end at the rectangle itself: corners (20, 20) and (40, 30)
    // later rasterize to exactly 20 by 10.
    s.style.width = 0;
    return s;
}

TEST(LayerOps, BoundsOfPixelAndShapeLayers) {
    Document doc = page(200, 100);
    doc.layers.push_back(filled_layer(1, 100, 50, {0, 0, 0, 0}, -10, 20));
    doc.layers.push_back(shape_layer(2, filled_rect({50, 40}, {60, 50})));  // margin 8 + 3
    doc.layers.push_back(shape_layer(3, filled_rect({-500, 40}, {-400, 50})));
    // A pixel layer reports its whole buffer, even the part left of the page: -10 + 100 = 90 and
    // 20 + 50 = 70.
    EXPECT_EQ(layer_bounds(doc, 1), (RectF{-10, 20, 90, 70}));
    // The margin of 11 goes on all four sides: 50 - 11 = 39, 40 - 11 = 29, 60 + 11 = 71 and 50 +
    // 11 = 61.
    EXPECT_EQ(layer_bounds(doc, 2), (RectF{39, 29, 71, 61}));
    // A shape wholly off the page has no bounds, and neither does an unknown id.
    EXPECT_FALSE(layer_bounds(doc, 3));
    EXPECT_FALSE(layer_bounds(doc, 99));

    EXPECT_FALSE(layer_content_bounds(doc, doc.layers[0]));  // all transparent
    EXPECT_EQ(layer_content_bounds(doc, doc.layers[1]), (ContentBounds{2, 39, 29, 71, 61}));
    EXPECT_FALSE(layer_content_bounds(doc, doc.layers[2]));

    Layer dot = filled_layer(4, 10, 10, {0, 0, 0, 0}, 5, 5);
    // The write goes through make_unique because a buffer can be shared between layers. Content
    // bounds are in page coordinates with exclusive right and bottom edges, so pixel (2, 3) of a
    // layer at (5, 5) gives 7, 8, 8, 9.
    dot.pixels()->pixels.make_unique().pixel(2, 3)[3] = 255;
    EXPECT_EQ(layer_content_bounds(doc, dot), (ContentBounds{4, 7, 8, 8, 9}));
}

TEST(LayerOps, RasterizeKeepsPixelsAndDropsObjects) {
    Document doc = page(100, 80);
    Layer ink = filled_layer(1, 10, 10, {1, 2, 3, 255}, 4, 5);
    ink.pixels()->ink = InkObject(StrokeList{Stroke{{StrokePoint{}}}});
    // A second handle to the buffer, to show later that rasterizing drops the strokes without
    // rebuilding the pixels.
    const SharedPixels before = ink.pixels()->pixels;
    doc.layers.push_back(ink);
    Layer shape = shape_layer(2, filled_rect({20, 20}, {40, 30}));
    shape.name = "Retângulo 1";
    shape.opacity = 0.5f;
    doc.layers.push_back(shape);
    doc.layers.push_back(shape_layer(3, filled_rect({-500, 0}, {-400, 10})));

    rasterize_layer(doc, 1);
    ASSERT_TRUE(doc.layers[0].pixels());
    EXPECT_FALSE(doc.layers[0].pixels()->ink);
    EXPECT_TRUE(doc.layers[0].pixels()->pixels.same(before));

    rasterize_layer(doc, 2);
    const PixelContent* px = doc.layers[1].pixels();
    ASSERT_TRUE(px);
    // The new buffer is cut to the drawn pixels, not to the layer bounds with their margin.
    EXPECT_EQ(px->x, 20);
    EXPECT_EQ(px->y, 20);
    EXPECT_EQ(px->pixels->width, 20u);
    EXPECT_EQ(px->pixels->height, 10u);
    EXPECT_EQ(testing::pixel_of(*px->pixels, 5, 5), (Rgba{0, 0, 255, 255}));  // full opacity pixels
    EXPECT_EQ(doc.layers[1].name, "Retângulo 1");
    // Opacity stays a property of the layer. Baking 0.5 into the pixels as well would fade the
    // layer twice when drawn.
    EXPECT_EQ(doc.layers[1].opacity, 0.5f);
    EXPECT_EQ(doc.layers[1].id, 2u);

    rasterize_layer(doc, 3);  // off the page: a transparent page-sized layer
    ASSERT_TRUE(doc.layers[2].pixels());
    EXPECT_EQ(doc.layers[2].pixels()->pixels->width, 100u);
    doc.width = 0;  // nothing can be flattened: the shape stays
    doc.layers.push_back(shape_layer(4, filled_rect({0, 0}, {10, 10})));
    rasterize_layer(doc, 4);
    EXPECT_TRUE(doc.layers[3].is_shape());
    // An unknown id is ignored; the check is that the call returns.
    rasterize_layer(doc, 42);
}

TEST(LayerOps, ExpandToPageMovesPixelsAndStrokes) {
    Document doc = page(500, 400);
    Layer pen = filled_layer(1, 100, 100, {0, 0, 0, 0}, 10, 20);
    // Marks the layer's own corner, which has to turn up at page pixel (10, 20).
    pen.pixels()->pixels.make_unique().pixel(0, 0)[0] = 77;
    Stroke s;
    s.points = {StrokePoint{}};
    s.at_x = 3;
    s.at_y = 4;
    pen.pixels()->ink = InkObject(StrokeList{s});
    pen.pixels()->image = Cow<ImageObject>(ImageObject{});
    doc.layers.push_back(pen);
    doc.layers.push_back(filled_layer(2, 20, 20, {9, 9, 9, 255}, 490, -5));  // cut at the page
    doc.layers.push_back(shape_layer(3, filled_rect({0, 0}, {5, 5})));

    expand_layer_to_page(doc, 1);
    const PixelContent* px = doc.layers[0].pixels();
    EXPECT_EQ(px->pixels->width, 500u);
    EXPECT_EQ(px->pixels->height, 400u);
    EXPECT_EQ(px->x, 0);
    EXPECT_EQ(px->pixels->pixel(10, 20)[0], 77);
    // The layer origin moves from (10, 20) to (0, 0), so the stroke offset takes up the
    // difference: 3 + 10 = 13 and 4 + 20 = 24. Otherwise the strokes would no longer lie over
    // their pixels.
    EXPECT_EQ((*px->ink)->at(0).at_x, 13);
    EXPECT_EQ((*px->ink)->at(0).at_y, 24);
    EXPECT_FALSE(px->image);

    const SharedPixels same = px->pixels;
    expand_layer_to_page(doc, 1);  // already page-sized at (0, 0)
    EXPECT_TRUE(doc.layers[0].pixels()->pixels.same(same));

    expand_layer_to_page(doc, 2);
    const PixelBuffer& cut = *doc.layers[1].pixels()->pixels;
    // The 20 by 20 layer at (490, -5) spans columns 490 to 509 and rows -5 to 14, of which columns
    // 490 to 499 and rows 0 to 14 are on the page. The probes sit inside that area, one column
    // left of it and one row below it.
    EXPECT_EQ(cut.pixel(495, 0)[3], 255);
    EXPECT_EQ(cut.pixel(489, 0)[3], 0);
    EXPECT_EQ(cut.pixel(495, 15)[3], 0);

    expand_layer_to_page(doc, 3);
    EXPECT_TRUE(doc.layers[2].is_shape());
}

TEST(LayerOps, PixelsAndPictureOfOneLayer) {
    Document doc = page(50, 50);
    doc.layers.push_back(filled_layer(1, 4, 4, {10, 20, 30, 255}, 3, 3));
    doc.layers[0].visible = false;
    doc.layers[0].opacity = 0.5f;
    doc.layers.push_back(shape_layer(2, filled_rect({10, 10}, {20, 20})));

    const auto own = layer_pixels(doc, 1);
    ASSERT_TRUE(own);
    // A pixel layer hands out its own buffer, so visibility and opacity play no part, while a
    // shape has to be drawn first.
    EXPECT_TRUE(own->pixels.same(doc.layers[0].pixels()->pixels));
    EXPECT_EQ(own->x, 3);
    const auto drawn = layer_pixels(doc, 2);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->x, 10);
    EXPECT_EQ(drawn->pixels->width, 10u);
    EXPECT_FALSE(layer_pixels(doc, 9));

    const auto alone = render_layer_alone(doc, 1);  // hidden, yet drawn, at its opacity
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->width, 50u);
    // 255 * 0.5 = 127.5, so the tolerance of 1 admits either rounding.
    EXPECT_NEAR(alone->pixel(4, 4)[3], 128, 1);
    EXPECT_EQ(alone->pixel(20, 20)[3], 0);
    EXPECT_FALSE(render_layer_alone(doc, 9));
}

TEST(LayerOps, SelectionFromMask) {
    Document doc = page(4, 3);
    std::vector<uint8_t> mask(12, 0);
    // The index is y * width + x, so these two bytes are pixels (1, 1) and (2, 2).
    mask[1 * 4 + 1] = 255;
    mask[2 * 4 + 2] = 3;
    set_selection_from_mask(doc, mask, 4, 3);
    ASSERT_TRUE(doc.selection);
    EXPECT_EQ(doc.selection->x0, 1);
    EXPECT_EQ(doc.selection->y0, 1);
    // Right and bottom are exclusive: the last selected column and row are both 2, giving 3. The
    // weak byte at (2, 2) is enough to extend the bounds.
    EXPECT_EQ(doc.selection->x1, 3);
    EXPECT_EQ(doc.selection->y1, 3);
    EXPECT_EQ(doc.selection->outline.size(), 4u);  // the byte 3 is not outlined
    EXPECT_EQ(doc.selection->mask, mask);

    doc.previous_selection = doc.selection;
    // An all-zero mask leaves no selection rather than an empty one, and the remembered previous
    // selection is untouched.
    set_selection_from_mask(doc, std::vector<uint8_t>(12, 0), 4, 3);
    EXPECT_FALSE(doc.selection);
    EXPECT_TRUE(doc.previous_selection);
}

TEST(LayerOps, LayerSelectionAndMergeLists) {
    Document doc;
    doc.current_layer = 2;
    doc.edit_merged = doc.text_style_merged = true;
    // Layer 2 stays current because it is among the ids, though listed last. It is not repeated in
    // selected_layers, which takes the others in the given order.
    set_layer_selection(doc, {4, 9, 2});
    EXPECT_EQ(doc.current_layer, 2u);
    EXPECT_EQ(doc.selected_layers, (std::vector<LayerId>{4, 9}));
    EXPECT_TRUE(doc.edit_merged && doc.text_style_merged);  // the current layer did not change
    set_layer_selection(doc, {});
    EXPECT_FALSE(doc.current_layer);
    EXPECT_TRUE(doc.selected_layers.empty());
    EXPECT_FALSE(doc.edit_merged || doc.text_style_merged);

    std::vector<Layer> layers;
    for (LayerId id : {1, 2, 3, 4}) layers.push_back(filled_layer(id, 1, 1, {0, 0, 0, 255}));
    layers[1].visible = false;
    layers[3].visible = false;
    const auto ids = [](const std::vector<Layer>& ls) {
        std::vector<std::pair<LayerId, bool>> out;
        for (const Layer& l : ls) out.emplace_back(l.id, l.visible);
        return out;
    };
    using V = std::vector<std::pair<LayerId, bool>>;
    EXPECT_EQ(ids(visible_layers_among(layers, {4, 3, 2})), (V{{3, true}}));
    // Layers asked for by id are merged even when hidden: they come back visible, and in stack
    // order rather than id order. The input keeps its own flags, since the next call, where no ids
    // means the visible layers, still leaves out 2 and 4.
    EXPECT_EQ(ids(layers_to_merge(layers, {4, 2})), (V{{2, true}, {4, true}}));
    EXPECT_EQ(ids(layers_to_merge(layers, {})), (V{{1, true}, {3, true}}));

    doc.pen_stroke.emplace();
    doc.erase_gesture.emplace();
    end_gestures(doc);
    EXPECT_FALSE(doc.pen_stroke);
    EXPECT_FALSE(doc.erase_gesture);
}

}  // namespace
}  // namespace bw
