/*
 * Checks that dragging an object eraser over a Document removes whole ink strokes or a whole shape
 * layer, not pixels. Each test builds a document, stores an EraseGesture in it with open_gesture,
 * then calls erase_objects once per segment of the drag. The gesture lives in the document between
 * those calls and carries the target layer, whether an undo step is still due, and whether the
 * gesture is closed. Results are read back from the same document: strokes, pixel buffer, undo
 * list, paint revision and message. The helper functions for sampling a drag and hitting a pixel
 * are also tested alone.
 */
#include "core/render/object_eraser.h"

#include <gtest/gtest.h>

#include "core/base/tr.h"
#include "core/render/ink_paint.h"
#include "core/render/pixel_eraser.h"

namespace bw {
namespace {

// Points are relative to (at_x, at_y): at (10, 20), the points {0, 0} and {50, 0} make a line from
// x 10 to x 60. Colour is the same for every stroke, so tests tell strokes apart by size and
// position.
Stroke line(float size, int64_t at_x, int64_t at_y, std::vector<StrokePoint> pts) {
    Stroke s;
    s.size = size;
    s.color = {40, 40, 200, 255};
    s.at_x = at_x;
    s.at_y = at_y;
    s.points = std::move(pts);
    return s;
}

// An ink layer at page (10, 5), 100 × 60 pixels, holding:
//   0: a horizontal line along layer row 20 from x 10 to 60 (size 4),
//   1: a dot at layer (80, 40) (size 6),
//   2: an eraser stroke wiping the line around layer (30, 20),
//   3: a short vertical line at layer x 90 drawn after it.
constexpr int32_t kLayerX = 10, kLayerY = 5;

StrokeList fixture_strokes() {
    // Setting opacity is all that sets this stroke apart from the others built by line(); a later
    // test expects is_eraser() to be true for it.
    Stroke wipe = line(8, 30, 20, {{0, 0, 1}});
    wipe.opacity = 1.0f;
    return {line(4, 10, 20, {{0, 0, 1}, {50, 0, 1}}), line(6, 80, 40, {{0, 0, 1}}), wipe,
            line(3, 90, 10, {{0, 0, 1}, {0, 30, 1}})};
}

Document ink_document() {
    Document doc;
    doc.width = 200;
    doc.height = 100;
    Layer l;
    l.id = doc.new_layer_id();
    l.name = "Linha";
    StrokeList strokes = fixture_strokes();
    // Items in a braced list are evaluated left to right, so render_ink reads the strokes before
    // InkObject takes them by move. Reversing that order would render a moved-from list.
    l.content = PixelContent{SharedPixels(render_ink(strokes, 100, 60)), std::nullopt, InkObject(std::move(strokes)),
                             kLayerX, kLayerY};
    doc.layers.push_back(std::move(l));
    doc.current_layer = doc.layers[0].id;
    return doc;
}

// Replaces any gesture already in the document, so calling it again stands for a new pointer-down
// with fresh flags. undo_due asks for one undo step at the first deletion. The layer id is not
// checked here, which lets a test name a layer that does not exist.
void open_gesture(Document& doc, LayerId layer) {
    EraseGesture g;
    g.layer = layer;
    g.undo_due = true;
    g.object_mode = true;
    doc.erase_gesture = g;
}

// Canvas position of a layer pixel's centre.
PointF at_layer(float x, float y) { return {kLayerX + x + 0.5f, kLayerY + y + 0.5f}; }

// Works only when the first layer holds pixels with ink, since both are dereferenced unchecked.
// The result refers into the document, so tests call this again after each erase.
const StrokeList& strokes_of(const Document& doc) { return doc.layers[0].pixels()->ink->get(); }

TEST(ObjectEraser, DeletesTheStrokesItTouchesAndRepaintsTheRest) {
    struct Case {
        const char* what;
        PointF from, to;
        float size;
        std::vector<size_t> left;  // fixture strokes that remain
    };
    // The eraser reaches half its size around the pointer. The line is 4 wide around y 20, so row
    // 21 is its last painted row. The drag along row 23 with size 6 covers y 20.5 to 26.5: it
    // meets the line and the vertical stroke but not the dot, which starts at y 37. At x 66.5 a
    // size 4 eraser reaches back to 64.5, while the line's round end stops at 62. Where stroke 2
    // wiped the line nothing is painted, so nothing is hit.
    const Case cases[] = {
        {"pointer-down on the dot", at_layer(80, 40), at_layer(80, 40), 4, {0, 2, 3}},
        {"a size-1 eraser at the line's edge", at_layer(15, 21), at_layer(15, 21), 1, {1, 2, 3}},
        {"a drag across the line and the late stroke", at_layer(5, 23), at_layer(95, 23), 6, {1, 2}},
        {"where pixel erasing wiped the line out", at_layer(30, 20), at_layer(30, 20), 2, {0, 1, 2, 3}},
        {"past the end of the line", at_layer(66, 20), at_layer(66, 20), 4, {0, 1, 2, 3}},
        {"off the layer", {5, 5}, {5, 95}, 8, {0, 1, 2, 3}},
    };
    const StrokeList all = fixture_strokes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document doc = ink_document();
        // Holds on to the buffer from before the erase, so its serial and bytes can still be
        // compared once the layer has another one.
        const SharedPixels before = doc.layers[0].pixels()->pixels;
        open_gesture(doc, doc.layers[0].id);
        erase_objects(doc, c.from, c.to, c.size);

        StrokeList expected;
        // The indices ascend, so the comparison also checks that the remaining strokes keep their
        // drawing order.
        for (size_t i : c.left) expected.push_back(all[i]);
        EXPECT_EQ(strokes_of(doc), expected);
        const PixelBuffer& now = *doc.layers[0].pixels()->pixels;
        const PixelBuffer full = render_ink(expected, 100, 60);
        EXPECT_EQ(now.data, full.data) << "pixels are the replay of the remaining strokes";
        const bool deleted = c.left.size() < all.size();
        // A miss must leave no trace: no undo step, no new paint revision, no dirty area and the
        // same buffer serial.
        EXPECT_EQ(doc.undo.size(), deleted ? 1u : 0u);
        EXPECT_EQ(doc.paint_revision, deleted ? 1u : 0u);
        EXPECT_EQ(doc.dirty.has_value(), deleted);
        EXPECT_EQ(now.serial() != before->serial(), deleted);
        EXPECT_EQ(before->data, render_ink(all, 100, 60).data) << "the old buffer stays as undo holds it";
        EXPECT_FALSE(doc.message.has_value());
        // The gesture remembers the end of the segment even when nothing was hit.
        EXPECT_EQ(doc.erase_gesture->last_x, c.to.x);
    }
}

TEST(ObjectEraser, OneUndoStepPerGestureAndEraserStrokesStay) {
    Document doc = ink_document();
    open_gesture(doc, doc.layers[0].id);
    // The path slopes from layer row 20 down to row 40, so it passes over the line, the dot and
    // the late stroke in turn. The first call reaches only x 5.5 while the line starts at 8, so
    // undo_due has to survive a call that deletes nothing.
    PointF prev = at_layer(0, 20);
    erase_objects(doc, prev, prev, 10);
    for (int x = 5; x <= 100; x += 5) {
        const PointF p = at_layer(float(x), 20.0f + float(x) / 5);
        erase_objects(doc, prev, p, 10);
        prev = p;
    }
    ASSERT_EQ(doc.undo.size(), 1u);
    EXPECT_EQ(doc.undo[0].layers[0].pixels()->ink->get(), fixture_strokes()) << "the step holds the strokes before";
    ASSERT_EQ(strokes_of(doc).size(), 1u);
    EXPECT_TRUE(strokes_of(doc)[0].is_eraser());
    // Alpha is every fourth byte, starting at 3. The one stroke left is an eraser with nothing
    // beneath it, so the whole buffer must be transparent.
    for (size_t i = 3; i < doc.layers[0].pixels()->pixels->data.size(); i += 4)
        ASSERT_EQ(doc.layers[0].pixels()->pixels->data[i], 0);
    EXPECT_TRUE(doc.erase_gesture.has_value() && !doc.erase_gesture->closed) << "deleting strokes goes on";
}

TEST(ObjectEraser, PixelLayersWithoutInkGetOneNoticePerGesture) {
    Document doc;
    doc.width = doc.height = 50;
    Layer l;
    l.id = doc.new_layer_id();
    PixelBuffer opaque(50, 50);
    for (size_t i = 3; i < opaque.data.size(); i += 4) opaque.data[i] = 255;
    // The third item is the ink. With none there are no strokes to delete, and since every pixel
    // is opaque the eraser cannot simply have met an empty spot.
    l.content = PixelContent{SharedPixels(std::move(opaque)), std::nullopt, std::nullopt, 0, 0};
    doc.layers.push_back(std::move(l));
    const std::string notice =
        "A borracha de objeto apaga traços da Linha e formas. Para apagar pixels, mude o modo da Borracha.";

    open_gesture(doc, doc.layers[0].id);
    erase_objects(doc, {10, 10}, {10, 10}, 8);
    EXPECT_EQ(doc.message, notice);
    doc.message.reset();  // the interface took it
    erase_objects(doc, {10, 10}, {30, 30}, 8);
    EXPECT_FALSE(doc.message.has_value()) << "once per drag";
    open_gesture(doc, doc.layers[0].id);
    erase_objects(doc, {10, 10}, {12, 10}, 8);
    EXPECT_EQ(doc.message, notice) << "again on the next drag";
    EXPECT_EQ(doc.layers.size(), 1u);
    EXPECT_TRUE(doc.undo.empty());
}

// All three calls aim at the dot with the position and size that delete it in the first test, so
// only the state of the gesture can explain that four strokes remain.
TEST(ObjectEraser, NothingHappensWithoutAnOpenGestureOrItsLayer) {
    Document doc = ink_document();
    erase_objects(doc, at_layer(80, 40), at_layer(80, 40), 4);
    EXPECT_EQ(strokes_of(doc).size(), 4u);
    open_gesture(doc, 999);
    erase_objects(doc, at_layer(80, 40), at_layer(80, 40), 4);
    EXPECT_EQ(strokes_of(doc).size(), 4u);
    open_gesture(doc, doc.layers[0].id);
    doc.erase_gesture->closed = true;
    erase_objects(doc, at_layer(80, 40), at_layer(80, 40), 4);
    EXPECT_EQ(strokes_of(doc).size(), 4u);
    EXPECT_TRUE(doc.undo.empty());
}

TEST(ObjectEraser, SamplePointsAndRemoval) {
    // Spacing is half the eraser size but at least one pixel. Size 0.5 over 10 pixels gives 10
    // steps and 11 points; size 20 over 100 pixels steps by 10 and also gives 11. A drag of no
    // length still yields its two ends.
    const auto pts = eraser_sample_points({0, 0}, {10, 0}, 0.5f);
    ASSERT_EQ(pts.size(), 11u) << "one pixel apart for the smallest eraser";
    EXPECT_EQ(pts.back(), (PointF{10, 0}));
    EXPECT_EQ(eraser_sample_points({3, 4}, {3, 4}, 20).size(), 2u);
    EXPECT_EQ(eraser_sample_points({0, 0}, {100, 0}, 20).size(), 11u);

    StrokeList s;
    for (int i = 0; i < 6; ++i) s.push_back(line(float(i + 1), 0, 0, {{0, 0, 1}}));
    // Indices refer to the list before anything is removed: taking out 0, 2 and 5 from sizes 1 to
    // 6 leaves 2, 4 and 5.
    remove_strokes(s, {0, 2, 5});
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].size, 2);
    EXPECT_EQ(s[1].size, 4);
    EXPECT_EQ(s[2].size, 5);

    PixelBuffer img(5, 5);
    // An alpha of 1 is enough for a hit. Pixel (4, 2) lies exactly 2 from the centre (2, 2), so a
    // radius of 2.0 includes it and 1.9 does not.
    img.pixel(4, 2)[3] = 1;
    EXPECT_TRUE(stroke_pixel_hit(img, 4, 2, 2, 2, 2.0f));
    EXPECT_FALSE(stroke_pixel_hit(img, 4, 2, 2, 2, 1.9f));
    EXPECT_FALSE(stroke_pixel_hit(img, 3, 2, 2, 2, 2.0f)) << "transparent";
    EXPECT_FALSE(stroke_pixel_hit(img, 5, 2, 5, 2, 2.0f)) << "outside";
}

// Uses the document only to draw a new id; the caller must add the returned layer itself. No fill
// is set, so the shape is an outline 4 pixels wide.
Layer shape_layer(Document& doc, const char* name, Tool tool, PointF a, PointF b) {
    Layer l;
    l.id = doc.new_layer_id();
    l.name = name;
    ShapeObject s;
    s.tool = tool;
    s.a = a;
    s.b = b;
    s.style.width = 4;
    l.content = s;
    return l;
}

TEST(ObjectEraser, ShapeLayersAreDeletedWholeWhereTheyArePainted) {
    struct Case {
        const char* what;
        PointF from, to;
        bool deleted;
    };
    // A rectangle outline from (20, 20) to (80, 60), 4 px wide, over a second rectangle on
    // another layer that covers the same place.
    const Case cases[] = {
        {"on its edge", {20, 40}, {20, 40}, true},
        {"inside the unfilled outline", {50, 40}, {50, 40}, false},
        {"a drag that crosses the edge", {50, 40}, {50, 75}, true},
        {"beside it", {10, 40}, {10, 40}, false},
    };
    // The outline covers 2 pixels on either side of its edge and the eraser reaches 3 from the
    // pointer. At (10, 40) it ends at x 13 while the outline starts at 18. The drag to y 75
    // crosses the bottom edge at 60.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document doc;
        doc.width = doc.height = 100;
        doc.layers.push_back(shape_layer(doc, "Retângulo 2", Tool::Rectangle, {20, 20}, {80, 60}));
        doc.layers.push_back(shape_layer(doc, "Retângulo 1", Tool::Rectangle, {20, 20}, {80, 60}));
        const LayerId other = doc.layers[0].id, target = doc.layers[1].id;
        doc.current_layer = target;
        // The selection names the layer that survives, yet it must be empty after the deletion.
        doc.selected_layers = {other};
        open_gesture(doc, target);
        erase_objects(doc, c.from, c.to, 6);
        if (c.deleted) {
            ASSERT_EQ(doc.layers.size(), 1u);
            EXPECT_EQ(doc.layers[0].id, other) << "only the gesture's layer";
            EXPECT_EQ(doc.message, "Forma apagada: Retângulo 1.");
            EXPECT_FALSE(doc.current_layer.has_value());
            EXPECT_TRUE(doc.selected_layers.empty());
            EXPECT_EQ(doc.undo.size(), 1u);
            EXPECT_EQ(doc.undo[0].layers.size(), 2u);
            EXPECT_TRUE(doc.erase_gesture->closed);
            // Runs from corner to corner of the identical rectangle still in the document, which
            // would be hit if the closed gesture went on erasing.
            erase_objects(doc, {20, 20}, {80, 60}, 6);  // the rest of the drag erases nothing
            EXPECT_EQ(doc.layers.size(), 1u);
        } else {
            EXPECT_EQ(doc.layers.size(), 2u);
            EXPECT_FALSE(doc.message.has_value());
            EXPECT_TRUE(doc.undo.empty());
            EXPECT_FALSE(doc.erase_gesture->closed);
        }
    }
}

TEST(ObjectEraser, TheShapeNoticeIsTranslated) {
    set_translation_table({{"Forma apagada: {name}.", "Shape erased: {name}."}});
    Document doc;
    doc.width = doc.height = 100;
    doc.layers.push_back(shape_layer(doc, "Seta 3", Tool::Line, {10, 10}, {90, 90}));
    open_gesture(doc, doc.layers[0].id);
    erase_objects(doc, {50, 50}, {50, 50}, 4);
    // The table is shared by the whole program, so it is emptied again for later tests. The
    // message was already built during the erase and stays in English.
    set_translation_table({});
    EXPECT_EQ(doc.message, "Shape erased: Seta 3.");
}

}  // namespace
}  // namespace bw
