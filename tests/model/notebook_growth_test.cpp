/*
 * Grows a notebook page around a stroke's bounds and checks the whole document afterwards: page
 * size, origin, pending shift, layer positions, message and undo list. A table drives most of it,
 * with a fresh two-layer document built for each row so that no growth leaks into the next. The
 * remaining tests cover what one call cannot show: shifts that add up, documents that are not
 * notebooks, and the fate of a selection.
 */
#include "core/model/notebook_growth.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

// One pixel layer and one shape layer, because a shift has to move both kinds: the first by its
// integer offset, the second by its two float end points.
Document notebook(uint32_t w, uint32_t h) {
    Document doc;
    doc.notebook = true;
    doc.width = w;
    doc.height = h;
    Layer px;
    px.id = doc.new_layer_id();
    px.content = PixelContent{SharedPixels(PixelBuffer(4, 4)), std::nullopt, std::nullopt, 10, 20};
    doc.layers.push_back(std::move(px));
    Layer shape;
    shape.id = doc.new_layer_id();
    shape.content = ShapeObject{Tool::Rectangle, {1, 2}, {30, 40}, 0, "", {}};
    doc.layers.push_back(std::move(shape));
    return doc;
}

// Compared in full with both the returned error and the document's message, so a change of wording
// has to be made here too.
const char* kSideLimit = "O Caderno não pode crescer mais: limite de 16.384 px por lado.";
const char* kMemoryLimit = "O Caderno não pode crescer mais: limite de memória (100 MB).";

TEST(NotebookGrowth, SizesShiftsAndRefusals) {
    struct Case {
        const char* what;
        uint32_t w, h;
        int64_t x0, y0, x1, y1;
        uint32_t new_w, new_h;  // expected page size afterwards
        int64_t dx, dy;
        const char* refusal;  // nullptr when growth is allowed
    };
    // Right and bottom edges keep 512 pixels beyond the stroke: 1700 + 512 = 2212. Left and top
    // grow only for negative coordinates, by the overshoot plus 512 rounded up to a multiple of
    // 32: 10 + 512 = 522 gives 544, and 33 + 512 = 545 gives 576. The pixel limit is 16384 × 1600,
    // which at 4 bytes each is exactly 104857600 bytes.
    const Case cases[] = {
        {"inside the page", 2000, 1500, 100, 100, 200, 200, 2000, 1500, 0, 0, nullptr},
        {"near the right edge", 2000, 1500, 1600, 100, 1700, 200, 2212, 1500, 0, 0, nullptr},
        {"near the bottom edge", 2000, 1500, 100, 1400, 200, 1450, 2000, 1962, 0, 0, nullptr},
        {"beyond the left edge", 2000, 1500, -10, 50, 40, 90, 2544, 1500, 544, 0, nullptr},
        {"one pixel left", 2000, 1500, -1, 50, 40, 90, 2544, 1500, 544, 0, nullptr},
        {"32 pixels left", 2000, 1500, -32, 50, 40, 90, 2544, 1500, 544, 0, nullptr},
        {"33 pixels left and up", 2000, 1500, -33, -33, 40, 90, 2576, 2076, 576, 576, nullptr},
        {"side 16385", 2000, 1500, 100, 100, 16385 - 512, 200, 2000, 1500, 0, 0, kSideLimit},
        {"side 16384", 2000, 1500, 100, 100, 16384 - 512, 200, 16384, 1500, 0, 0, nullptr},
        {"exactly the pixel limit", 16384, 1500, 100, 100, 200, 1600 - 512, 16384, 1600, 0, 0, nullptr},
        {"one row past the pixel limit", 16384, 1600, 100, 100, 200, 1601 - 512, 16384, 1600, 0, 0,
         kMemoryLimit},
        {"far beyond the left edge", 2000, 1500, INT64_MIN, 0, 0, 10, 2000, 1500, 0, 0, kSideLimit},
        {"far beyond the right edge", 2000, 1500, 0, 0, INT64_MAX, 10, 2000, 1500, 0, 0, kSideLimit},
        // A page opened a little larger than the side limit still takes strokes near its
        // other edges; it only refuses to get wider still.
        {"oversize page, bottom edge", 16400, 1000, 100, 700, 200, 800, 16400, 1312, 0, 0, nullptr},
        {"oversize page, right edge", 16400, 1000, 16300, 100, 16350, 200, 16400, 1000, 0, 0, kSideLimit},
        {"oversize page, pixel limit", 16400, 1000, 100, 1500, 200, 1599 - 512, 16400, 1000, 0, 0,
         kMemoryLimit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document doc = notebook(c.w, c.h);
        // A known text set beforehand shows that a successful growth leaves the message alone,
        // while a refusal replaces it.
        doc.message = "antes";
        auto r = grow_notebook_canvas(doc, c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(doc.width, c.new_w);
        EXPECT_EQ(doc.height, c.new_h);
        if (c.refusal) {
            ASSERT_FALSE(r.ok());
            EXPECT_EQ(r.error(), c.refusal);
            EXPECT_EQ(doc.message, c.refusal);
        } else {
            ASSERT_TRUE(r.ok());
            EXPECT_EQ(*r, (GrowShift{c.dx, c.dy}));
            EXPECT_EQ(doc.message, "antes");
        }
        // A refused row has dx and dy of 0, so from here on the same checks prove that a refusal
        // moved nothing.
        EXPECT_EQ(doc.origin_x, c.dx);
        EXPECT_EQ(doc.origin_y, c.dy);
        EXPECT_EQ(doc.pending_shift_x, c.dx);
        EXPECT_EQ(doc.pending_shift_y, c.dy);
        EXPECT_EQ(doc.layers[0].pixels()->x, 10 + c.dx);
        EXPECT_EQ(doc.layers[0].pixels()->y, 20 + c.dy);
        EXPECT_EQ(doc.layers[1].shape()->a, (PointF{1.0f + c.dx, 2.0f + c.dy}));
        EXPECT_EQ(doc.layers[1].shape()->b, (PointF{30.0f + c.dx, 40.0f + c.dy}));
        EXPECT_FALSE(doc.size_changed);
        EXPECT_TRUE(doc.undo.empty());
    }
}

TEST(NotebookGrowth, ShiftsAddUpAndLayerPositionsSaturate) {
    Document doc = notebook(2000, 1500);
    // Only 100 below the largest offset, so the first shift of 544 would already overflow; the
    // position must stop at INT32_MAX while the page itself still grows.
    doc.layers[0].pixels()->x = INT32_MAX - 100;
    ASSERT_TRUE(grow_notebook_canvas(doc, -10, 0, 10, 10).ok());
    ASSERT_TRUE(grow_notebook_canvas(doc, -40, 0, 10, 10).ok());
    EXPECT_EQ(doc.origin_x, 544 + 576);
    EXPECT_EQ(doc.pending_shift_x, 544 + 576);
    EXPECT_EQ(doc.width, 2000u + 544 + 576);
    EXPECT_EQ(doc.layers[0].pixels()->x, INT32_MAX);
}

TEST(NotebookGrowth, ImagesNeverGrow) {
    Document doc = notebook(100, 100);
    doc.notebook = false;
    auto r = grow_notebook_canvas(doc, -50, -50, 5000, 5000);
    ASSERT_TRUE(r.ok());
    // Not a refusal: the call succeeds with a zero shift although the bounds lie outside the page
    // on all four sides.
    EXPECT_EQ(*r, GrowShift{});
    EXPECT_EQ(doc.width, 100u);
    EXPECT_EQ(doc.origin_x, 0);
    EXPECT_EQ(doc.layers[0].pixels()->x, 10);
}

TEST(NotebookGrowth, SelectionIsDroppedOnlyWhenThePageChangesSize) {
    Document doc = notebook(2000, 1500);
    SelectionMask sel;
    sel.width = 2000;
    sel.height = 1500;
    sel.mask.assign(2000 * 1500, 255);
    doc.selection = sel;
    // 20 + 512 stays within 2000, so the page and its selection are kept; below, 1900 + 512 = 2412
    // widens the page, and the mask, sized for the old page, has to go.
    ASSERT_TRUE(grow_notebook_canvas(doc, 10, 10, 20, 20).ok());
    EXPECT_TRUE(doc.selection.has_value());
    ASSERT_TRUE(grow_notebook_canvas(doc, 10, 10, 1900, 20).ok());
    EXPECT_FALSE(doc.selection.has_value());
}

}  // namespace
}  // namespace bw
