/*
 * Checks what make_save_snapshot takes from a document and what it leaves behind in it. For a
 * notebook, the first snapshot that finds a visible pixel stores a save_anchor in the document,
 * and later snapshots reuse it; the offset is the document's origin plus that anchor, so written
 * positions stay put when the page grows. Undo and redo steps are included only on request,
 * sharing pixel buffers with the document.
 */
#include "core/formats/save_snapshot.h"

#include <gtest/gtest.h>

#include "formats/notebook_fixtures.h"

namespace bw {
namespace {

using namespace bw::test;

TEST(SaveSnapshot, NotebookAnchorIsFixedOnFirstUse) {
    Document doc;
    doc.notebook = true;
    doc.width = doc.height = 1024;
    // Layer ids 2 and 3; the older one is on top and holds one visible pixel at (45, 70).
    add_pixels(doc, "vazia", PixelBuffer(10, 10), 0, 0);
    PixelBuffer px(20, 20);
    px.pixel(5, 10)[3] = 255;
    add_pixels(doc, "nova", solid(4, 4, {1, 1, 1, 255}), 900, 900);
    Layer& old = add_pixels(doc, "antiga", std::move(px), 40, 60);
    old.id = 1;  // the oldest

    const SaveSnapshot s = make_save_snapshot(doc, {});
    ASSERT_TRUE(doc.save_anchor);
    // The visible pixel is at (40 + 5, 60 + 10) = (45, 70), and each coordinate goes down to a
    // multiple of 32: 32 and 64.
    EXPECT_EQ(*doc.save_anchor, (std::pair<int64_t, int64_t>{32, 64}));
    EXPECT_EQ(s.offset_x, 32);
    EXPECT_EQ(s.offset_y, 64);
    // The page grew 544 pixels to the left: the origin moves, the anchor does not.
    doc.origin_x = 544;
    doc.layers.back().pixels()->x += 544;
    const SaveSnapshot later = make_save_snapshot(doc, {});
    EXPECT_EQ(*doc.save_anchor, (std::pair<int64_t, int64_t>{32, 64}));
    EXPECT_EQ(later.offset_x, 576);
    EXPECT_EQ(later.offset_y, 64);
    // Written positions stay where they were.
    EXPECT_EQ(std::get<FileImage>(object_of(read_doc(save(doc)).layers[2])).x, 45 - 32);

    Document negative;
    negative.notebook = true;
    add_pixels(negative, "n", solid(1, 1, {0, 0, 0, 255}), -45, -1);
    make_save_snapshot(negative, {});
    // Negative positions round towards minus infinity, not zero: -45 gives -64 and -1 gives -32.
    EXPECT_EQ(*negative.save_anchor, (std::pair<int64_t, int64_t>{-64, -32}));

    Document empty;
    empty.notebook = true;
    add_pixels(empty, "nada", PixelBuffer(5, 5), 3, 3);
    const SaveSnapshot none = make_save_snapshot(empty, {});
    EXPECT_FALSE(empty.save_anchor);
    EXPECT_EQ(none.offset_x, 0);
    EXPECT_EQ(none.offset_y, 0);

    Document image = image_doc();
    add_pixels(image, "i", solid(1, 1, {0, 0, 0, 255}), 45, 70);
    EXPECT_EQ(make_save_snapshot(image, {}).offset_x, 0);
    EXPECT_FALSE(image.save_anchor);
}

TEST(SaveSnapshot, HistoryOnlyWhenAskedAndAtMostSixtySteps) {
    Document doc = image_doc();
    add_pixels(doc, "a", solid(2, 2, {1, 1, 1, 255}));
    for (int i = 0; i < 75; ++i) {
        UndoStep s;
        s.layers = clone_layers(doc.layers);
        // The width serves as a tag: with 75 steps and room for 60, the oldest 15 go and the first
        // one kept has width 15.
        s.width = static_cast<uint32_t>(i);
        s.selection = SelectionMask{};
        doc.undo.push_back(std::move(s));
    }
    doc.redo.push_back(UndoStep{});
    EXPECT_TRUE(make_save_snapshot(doc, {}).undo.empty());
    EXPECT_TRUE(make_save_snapshot(doc, {}).redo.empty());
    const SaveSnapshot s = make_save_snapshot(doc, SaveRequest{GridMode::Auto, SaveView{1, 2, 3}, true});
    ASSERT_EQ(s.undo.size(), 60u);
    EXPECT_EQ(s.undo.front().width, 15u);
    EXPECT_FALSE(s.undo.front().selection);
    EXPECT_TRUE(s.undo.front().layers[0].pixels()->pixels.same(doc.layers[0].pixels()->pixels));
    EXPECT_EQ(s.redo.size(), 1u);
    EXPECT_EQ(s.grid, GridMode::Auto);
    EXPECT_EQ(s.view->zoom, 3.0f);
    EXPECT_TRUE(s.layers[0].pixels()->pixels.same(doc.layers[0].pixels()->pixels));
}

}  // namespace
}  // namespace bw
