/*
 * Checks how layers are scaled, turned and mirrored, singly by mapping one box onto another and
 * together as a whole image. Pixel values often encode their own position, so a misplaced pixel
 * shows. transform_layer keeps the original pixels in an image object and rebuilds from them, so
 * tests chain calls whose first box is where the previous call left the layer. The whole-image
 * tests apply an operation, undo it and compare with the start. Angles are in degrees, positive
 * clockwise with y growing downward.
 */
#include "core/render/layer_transform.h"

#include <gtest/gtest.h>

#include <set>

#include "core/render/text_box.h"
#include "render/test_layers.h"

namespace bw {
namespace {

using testing::filled_layer;
using testing::pixel_of;
using testing::shape_layer;

ShapeObject shape(Tool tool, PointF a, PointF b, float angle = 0) {
    ShapeObject s;
    s.tool = tool;
    s.a = a;
    s.b = b;
    s.angle = angle;
    return s;
}

// A w × h layer whose pixel (x, y) is (x, y, 0, 255).
Layer numbered_layer(LayerId id, uint32_t w, uint32_t h, int32_t x = 0, int32_t y = 0) {
    Layer l = filled_layer(id, w, h, {0, 0, 0, 255}, x, y);
    PixelBuffer& p = l.pixels()->pixels.make_unique();
    for (uint32_t j = 0; j < h; ++j)
        for (uint32_t i = 0; i < w; ++i) {
            // The cast wraps at 256. Layers built here are at most 100 pixels a side, so no two
            // pixels of a layer are alike.
            p.pixel(i, j)[0] = static_cast<uint8_t>(i);
            p.pixel(i, j)[1] = static_cast<uint8_t>(j);
        }
    return l;
}

TEST(LayerTransform, ShapesMapTheirPoints) {
    Layer text = shape_layer(1, shape(Tool::Text, {10, 10}, {0, 0}));
    text.shape()->style.font_size = 28;
    transform_layer(text, {0, 0, 100, 50}, {50, 0, 150, 100}, 0, 0);
    // The boxes scale x by 1 and y by 2: 50 + 10 * 1 = 60 and 0 + 10 * 2 = 20. The font follows
    // the vertical scale, 28 * 2 = 56.
    EXPECT_EQ(text.shape()->a, (PointF{60, 20}));
    EXPECT_EQ(text.shape()->style.font_size, 56);
    text.shape()->style.font_size = 1500;
    transform_layer(text, {0, 0, 100, 50}, {0, 0, 100, 100}, 0, 0);
    // 1500 * 2 = 3000 is held to the limit of 2000.
    EXPECT_EQ(text.shape()->style.font_size, 2000);
    text.shape()->style.font_size = 3;
    transform_layer(text, {0, 0, 100, 100}, {0, 0, 100, 50}, 0, 0);
    // 3 * 0.5 = 1.5 comes out as 2.
    EXPECT_EQ(text.shape()->style.font_size, 2);

    struct Case {
        float angle, rotation, expected;
    };
    // Sums wrap into the range from 0 up to 360: 350 + 15 = 365 gives 5 and 10 - 20 = -10 gives
    // 350. A sum a hair short of a full turn, such as 359.995, becomes 0.
    for (const Case c : {Case{350, 15, 5}, Case{350, 10, 0}, Case{0, 359.995f, 0}, Case{30, 0, 30}, Case{10, -20, 350}}) {
        Layer rect = shape_layer(2, shape(Tool::Rectangle, {0, 0}, {10, 10}, c.angle));
        transform_layer(rect, {0, 0, 10, 10}, {0, 0, 10, 10}, c.rotation, 0);
        EXPECT_NEAR(rect.shape()->angle, c.expected, 1e-3) << c.angle << " + " << c.rotation;
    }

    Layer arrow = shape_layer(3, shape(Tool::Arrow, {0, 0}, {10, 0}));
    transform_layer(arrow, {0, 0, 10, 10}, {0, 0, 10, 10}, 90, 0);
    // An arrow takes the turn in its end points and keeps angle 0. It turns about its own middle
    // (5, 0), not the box centre (5, 5), so the start at (0, 0) swings up to (5, -5) and the tip
    // down to (5, 5).
    EXPECT_NEAR(arrow.shape()->a.x, 5, 1e-4);
    EXPECT_NEAR(arrow.shape()->a.y, -5, 1e-4);
    EXPECT_NEAR(arrow.shape()->b.x, 5, 1e-4);
    EXPECT_NEAR(arrow.shape()->b.y, 5, 1e-4);
    EXPECT_EQ(arrow.shape()->angle, 0);
}

TEST(LayerTransform, PixelLayersKeepTheirSourceWithinLimits) {
    Layer l = numbered_layer(1, 100, 100);
    const SharedPixels original = l.pixels()->pixels;
    transform_layer(l, {0, 0, 100, 100}, {0, 0, 20000, 100}, 0, 0);
    const PixelContent* px = l.pixels();
    // The width is held to 16384 and the height shrinks by the same factor: 16384 / 20000 =
    // 0.8192, and 100 * 0.8192 = 81.92 is cut to 81.
    EXPECT_EQ(px->pixels->width, 16384u);
    EXPECT_EQ(px->pixels->height, 81u);
    ASSERT_TRUE(px->image);
    // The image object records the size asked for, not the reduced one, and shares the original
    // pixels. That is what lets the next transform get back to full quality.
    EXPECT_EQ((*px->image)->w, 20000);
    EXPECT_EQ((*px->image)->h, 100);
    EXPECT_TRUE((*px->image)->source.same(original));

    // Back to the source's own size: the source itself, and no image object.
    transform_layer(l, {0, 0, 20000, 100}, {5, 6, 105, 106}, 0, 0);
    EXPECT_TRUE(l.pixels()->pixels.same(original));
    EXPECT_FALSE(l.pixels()->image);
    EXPECT_EQ(l.pixels()->x, 5);
    EXPECT_EQ(l.pixels()->y, 6);
}

TEST(LayerTransform, TurnedPixelsCentreOnTheBox) {
    Layer l = numbered_layer(1, 40, 20, 10, 10);
    l.pixels()->ink = InkObject(StrokeList{Stroke{{StrokePoint{}}}});
    const SharedPixels original = l.pixels()->pixels;
    transform_layer(l, {10, 10, 50, 30}, {10, 10, 50, 30}, 90, 0);
    const PixelContent* px = l.pixels();
    // Strokes are lost in this turn, unlike in rotate_image_90, which carries pen strokes along.
    EXPECT_FALSE(px->ink);
    ASSERT_EQ(px->pixels->width, 20u);
    ASSERT_EQ(px->pixels->height, 40u);
    // Half the turned size is taken from the centre: 30 - 20 / 2 = 20 and 20 - 40 / 2 = 0.
    EXPECT_EQ(px->x, 20);  // centre (30, 20)
    EXPECT_EQ(px->y, 0);
    EXPECT_EQ(pixel_of(*px->pixels, 19, 0), pixel_of(*original, 0, 0));  // an exact quarter turn
    EXPECT_EQ((*px->image)->angle, 90);

    // Turning back gives the source again; a turned image keeps its own proportions.
    transform_layer(l, {20, 0, 40, 40}, {20, 0, 40, 40}, -90, 0);
    // The angle is back to 90 - 90 = 0 at the source's own size, so no resampling is left to do.
    // The 40 by 20 size about the centre (30, 20) puts the corner at (10, 10) again.
    EXPECT_TRUE(l.pixels()->pixels.same(original));
    EXPECT_FALSE(l.pixels()->image);
    EXPECT_EQ(l.pixels()->x, 10);
    EXPECT_EQ(l.pixels()->y, 10);
}

TEST(LayerTransform, TheChosenFilterIsRecordedAndAutomaticJudgesEachRebuildAfresh) {
    // Black and white halves enlarged 4 times: nearest keeps two values only.
    Layer l = filled_layer(1, 2, 1, {0, 0, 0, 255});
    l.pixels()->pixels.make_unique().pixel(1, 0)[0] = 255;
    // Counts the distinct red values in the top row. Two means no blending; more means the filter
    // interpolated between 0 and 255.
    const auto levels = [](const Layer& layer) {
        std::set<uint8_t> v;
        const PixelBuffer& p = *layer.pixels()->pixels;
        for (uint32_t x = 0; x < p.width; ++x) v.insert(p.pixel(x, 0)[0]);
        return v.size();
    };
    // Copied before either transform, so both runs start from the same two pixels.
    Layer automatic = l;
    transform_layer(automatic, {0, 0, 2, 1}, {0, 0, 8, 1}, 0, 0);  // enlarging: bicubic
    EXPECT_GT(levels(automatic), 2u);
    EXPECT_EQ((*automatic.pixels()->image)->filter, static_cast<uint8_t>(ResampleFilter::Bicubic));

    // The last argument picks the filter: 0 chooses automatically, 1 is nearest and 4 is Lanczos3.
    transform_layer(l, {0, 0, 2, 1}, {0, 0, 8, 1}, 0, 1);
    EXPECT_EQ((*l.pixels()->image)->filter, static_cast<uint8_t>(ResampleFilter::Nearest));
    EXPECT_EQ(levels(l), 2u);
    transform_layer(l, {0, 0, 8, 1}, {0, 0, 16, 1}, 0, 0);  // automatic, enlarging: bicubic
    EXPECT_EQ(l.pixels()->pixels->width, 16u);
    EXPECT_GT(levels(l), 2u);
    // The nearest filter recorded by the previous call is not inherited.
    EXPECT_EQ((*l.pixels()->image)->filter, static_cast<uint8_t>(ResampleFilter::Bicubic));
    transform_layer(l, {0, 0, 16, 1}, {0, 0, 12, 1}, 0, 4);  // an explicit choice wins
    EXPECT_EQ((*l.pixels()->image)->filter, static_cast<uint8_t>(ResampleFilter::Lanczos3));
}

// Builds a stroke of one point. Its place in the layer is the integer offset plus the float point,
// so offset (3, 4) with point (1, 2) means (4, 6).
Stroke stroke(PenKind pen, int64_t ax, int64_t ay, float px, float py) {
    Stroke s;
    s.pen = pen;
    s.at_x = ax;
    s.at_y = ay;
    s.points = {StrokePoint{px, py, 1}};
    return s;
}

TEST(LayerTransform, QuarterTurnOfTheWholeImage) {
    std::vector<Layer> layers;
    layers.push_back(numbered_layer(1, 10, 20));
    layers[0].pixels()->ink = InkObject(StrokeList{stroke(PenKind::Pen, 3, 4, 1, 2)});
    layers.push_back(numbered_layer(2, 10, 20, 5, 7));
    layers[1].pixels()->ink = InkObject(StrokeList{stroke(PenKind::Pencil, 0, 0, 0, 0)});
    Layer img = numbered_layer(3, 4, 4);
    // The angle of 300 makes the quarter turn pass a full circle: 300 + 90 = 390 becomes 30.
    img.pixels()->image = Cow<ImageObject>(ImageObject{img.pixels()->pixels, 4, 4, 300, 3});
    layers.push_back(img);
    layers.push_back(shape_layer(4, shape(Tool::Rectangle, {10, 20}, {30, 60}, 15)));
    layers.push_back(shape_layer(5, shape(Tool::Polygon, {100, 100}, {100, 50}, 10)));
    ShapeObject text = shape(Tool::Text, {40, 40}, {0, 0}, 0);
    text.text = "Olá";
    layers.push_back(shape_layer(6, text));
    // A text shape has no usable second corner, so the box size comes from measuring the text. It
    // is needed below to locate the centre.
    const auto [tw, th] = text_box_size(text);

    uint32_t w = 300, h = 200;
    // On a page 200 high the clockwise turn sends (x, y) to (200 - y, x). A layer's new left edge
    // comes from its old bottom edge, 200 - 0 - 20 = 180 for the first one. Width and height are
    // swapped in place, and the turn back below relies on the updated values.
    rotate_image_90(layers, w, h, true);
    EXPECT_EQ(w, 200u);
    EXPECT_EQ(h, 300u);

    const PixelContent& pen = *layers[0].pixels();
    EXPECT_EQ(pen.x, 180);
    EXPECT_EQ(pen.y, 0);
    EXPECT_EQ(pen.pixels->width, 20u);
    EXPECT_EQ(pixel_of(*pen.pixels, 19, 0), (Rgba{0, 0, 0, 255}));  // old (0, 0)
    ASSERT_TRUE(pen.ink);
    const Stroke& s = (*pen.ink)->at(0);
    // The point stays on the same page point, turned: (4, 6) becomes (194, 4).
    EXPECT_EQ(pen.x + s.at_x + s.points[0].x, 194);
    EXPECT_EQ(pen.y + s.at_y + s.points[0].y, 4);
    EXPECT_FALSE(layers[1].pixels()->ink);  // pencil grain follows the pixels: strokes dropped
    EXPECT_EQ(layers[1].pixels()->x, 200 - 7 - 20);
    EXPECT_EQ(layers[1].pixels()->y, 5);
    EXPECT_EQ((*layers[2].pixels()->image)->angle, 30);

    // Corners are mapped one by one and not sorted afterwards: (10, 20) becomes (180, 10) and (30,
    // 60) becomes (140, 30), so a now lies to the right of b.
    EXPECT_EQ(layers[3].shape()->a, (PointF{180, 10}));
    EXPECT_EQ(layers[3].shape()->b, (PointF{140, 30}));
    EXPECT_EQ(layers[3].shape()->angle, 15);  // the box turns with its corners
    EXPECT_EQ(layers[4].shape()->a, (PointF{100, 100}));
    EXPECT_EQ(layers[4].shape()->angle, 100);  // a polygon turns with the page
    // The text box's centre, from its own size, lands on the turned centre.
    const ShapeObject& t = *layers[5].shape();
    // The text keeps its unturned box plus an angle of 90, so a lies half the unturned width and
    // height back from the turned centre.
    EXPECT_NEAR(t.a.x + tw / 2, 200 - (40 + th / 2), 1e-3);
    EXPECT_NEAR(t.a.y + th / 2, 40 + tw / 2, 1e-3);
    EXPECT_EQ(t.angle, 90);

    rotate_image_90(layers, w, h, false);
    EXPECT_EQ(w, 300u);
    EXPECT_EQ(layers[0].pixels()->x, 0);
    EXPECT_EQ(layers[0].pixels()->y, 0);
    // The whole stroke is compared, so the offset and the point must each return to their old
    // values, not just their sum.
    EXPECT_EQ((*layers[0].pixels()->ink)->at(0), stroke(PenKind::Pen, 3, 4, 1, 2));
    EXPECT_EQ(layers[3].shape()->a, (PointF{10, 20}));
    EXPECT_EQ(layers[4].shape()->angle, 10);
}

TEST(LayerTransform, MirroringTwiceRestoresEverything) {
    for (bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal);
        std::vector<Layer> layers;
        layers.push_back(numbered_layer(1, 10, 20, 3, 4));
        layers[0].pixels()->ink = InkObject(StrokeList{stroke(PenKind::Marker, 3, 4, 1.5f, 2)});
        Layer img = numbered_layer(2, 4, 4);
        img.pixels()->image = Cow<ImageObject>(ImageObject{img.pixels()->pixels, 4, 4, 30, 3});
        layers.push_back(img);
        layers.push_back(shape_layer(3, shape(Tool::Rectangle, {10, 20}, {30, 60}, 30)));
        layers.push_back(shape_layer(4, shape(Tool::Polygon, {100, 100}, {100, 50}, 30)));
        Layer pencil = numbered_layer(5, 10, 20);
        pencil.pixels()->ink = InkObject(StrokeList{stroke(PenKind::Pencil, 0, 0, 0, 0)});
        layers.push_back(pencil);
        // mirror_image changes the layers in place, so the snapshot has to be taken first.
        const std::vector<Layer> before = clone_layers(layers);

        mirror_image(layers, 300, 200, horizontal);
        const PixelContent& px = *layers[0].pixels();
        // The far edge becomes the near one: 300 - 3 - 10 = 287, or 200 - 4 - 20 = 176. The other
        // axis stays put.
        EXPECT_EQ(px.x, horizontal ? 300 - 3 - 10 : 3);
        EXPECT_EQ(px.y, horizontal ? 4 : 200 - 4 - 20);
        const Stroke& s = (*px.ink)->at(0);
        // The point (3 + 3 + 1.5, 4 + 4 + 2) mirrored on the page.
        EXPECT_EQ(px.x + s.at_x + s.points[0].x, horizontal ? 300 - 7.5f : 7.5f);
        EXPECT_EQ(px.y + s.at_y + s.points[0].y, horizontal ? 10 : 190);
        EXPECT_EQ((*layers[1].pixels()->image)->angle, 330);
        // A mirror reverses the sense of rotation, 360 - 30 = 330. A rectangle looks the same
        // upside down, so this holds for both directions.
        EXPECT_EQ(layers[2].shape()->angle, 330);
        // A polygon can look different upside down, so the vertical mirror adds a half turn: 180 -
        // 30 = 150.
        EXPECT_EQ(layers[3].shape()->angle, horizontal ? 330 : 150);
        EXPECT_FALSE(layers[4].pixels()->ink);

        mirror_image(layers, 300, 200, horizontal);
        // Stops before the fifth layer, whose pencil strokes the first mirror dropped and the
        // second cannot bring back.
        for (size_t i = 0; i < 4; ++i) {
            if (const PixelContent* p = layers[i].pixels()) {
                // Compares contents, not buffer identity; the numbered pixels would expose a flip
                // along the wrong axis.
                EXPECT_EQ(p->pixels->data, before[i].pixels()->pixels->data);
                EXPECT_EQ(p->x, before[i].pixels()->x);
                if (p->image) {
                    EXPECT_EQ((*p->image)->source->data, (*before[i].pixels()->image)->source->data);
                    EXPECT_EQ((*p->image)->angle, 30);
                }
                if (p->ink) {
                    EXPECT_EQ(**p->ink, **before[i].pixels()->ink);
                }
            } else {
                EXPECT_EQ(layers[i].shape()->a, before[i].shape()->a);
                EXPECT_EQ(layers[i].shape()->b, before[i].shape()->b);
                // The second mirror gives 360 - 330 = 30, or 180 - 150 = 30 for the polygon
                // mirrored vertically.
                EXPECT_EQ(layers[i].shape()->angle, 30);
            }
        }
    }
}

}  // namespace
}  // namespace bw
