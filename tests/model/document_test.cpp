/*
 * Pins down how a document shares, copies and restores its state. The first tests show that cloned
 * layers share pixels and ink until one side writes through the mutable accessors, which is what
 * keeps undo steps cheap. The history tests build on that: a push stores the layers in a step,
 * undo and redo swap a step with the live state, and the bookkeeping around the layers must be put
 * right after each swap. They also fix how many steps are kept for a given page size.
 */
#include "core/model/document.h"

#include <gtest/gtest.h>

#include "core/model/undo_history.h"

namespace bw {
namespace {

// The id comes from `doc`, but the layer is not added to it; the caller does that when the test
// needs it.
Layer pixel_layer(Document& doc, uint32_t w, uint32_t h) {
    Layer l;
    l.id = doc.new_layer_id();
    l.content = PixelContent{SharedPixels(PixelBuffer(w, h)), std::nullopt, std::nullopt, 0, 0};
    return l;
}

TEST(Document, ClonedPixelLayerSharesUntilWritten) {
    Document doc;
    Layer a = pixel_layer(doc, 4, 4);
    Layer b = clone_layer(a);
    EXPECT_TRUE(a.pixels()->pixels.same(b.pixels()->pixels));
    const uint64_t before = b.pixels()->pixels->serial();
    // `b` still holds the buffer, so the accessor must give `a` a copy of its own before returning
    // it. The write then cannot reach `b`, and the copy carries a new serial, while `b` keeps the
    // old one.
    layer_pixels_mut(*a.pixels()).pixel(1, 1)[3] = 255;
    EXPECT_FALSE(a.pixels()->pixels.same(b.pixels()->pixels));
    EXPECT_EQ(b.pixels()->pixels->pixel(1, 1)[3], 0);
    EXPECT_NE(a.pixels()->pixels->serial(), before) << "a copy must not keep the original's identity";
    EXPECT_EQ(b.pixels()->pixels->serial(), before);
}

TEST(Document, ClonedShapeHasItsOwnText) {
    Layer a;
    a.content = ShapeObject{Tool::Text, {}, {}, 0, "olá", {}};
    Layer b = clone_layer(a);
    b.shape()->text = "mudou";
    b.shape()->style.font = "Serif";
    EXPECT_EQ(a.shape()->text, "olá");
    EXPECT_EQ(a.shape()->style.font, "");
}

TEST(Document, InkStrokesAreCopiedBeforeEditing) {
    Document doc;
    Layer a = pixel_layer(doc, 2, 2);
    Stroke s;
    s.points = {{1, 2, 1}};
    a.pixels()->ink = InkObject(StrokeList{s});
    Layer b = clone_layer(a);
    // The clone still refers to the same strokes here, so the accessor has to separate them before
    // `clear` runs; otherwise `b` would lose its stroke too.
    ink_strokes_mut(a).clear();
    EXPECT_EQ(b.pixels()->ink->get().size(), 1u);
}

TEST(Document, ToolNamesOutsideTheTableAreMove) {
    EXPECT_EQ(tool_name(Tool(0)), "Mover");
    EXPECT_EQ(tool_name(Tool(12)), "Mover");
    EXPECT_EQ(tool_name(Tool(255)), "Mover");
    EXPECT_EQ(tool_name(Tool::Eraser), "Borracha");
}

TEST(Document, SelectedLayerIds) {
    Document doc;
    for (LayerId id : {3, 7}) {
        Layer l;
        l.id = id;
        doc.layers.push_back(std::move(l));
    }
    doc.current_layer = 7;
    doc.selected_layers = {3, 7, 9, 3};
    // The current layer comes first, then the others in selection order. Id 9 is dropped because
    // no layer has it, and the second 3 is a duplicate, leaving 7, 3.
    EXPECT_EQ(selected_layer_ids(doc), (std::vector<LayerId>{7, 3}));
    doc.current_layer = 42;  // gone, but still listed first
    EXPECT_EQ(selected_layer_ids(doc), (std::vector<LayerId>{42, 3, 7}));
}

TEST(Document, DirtyRectsJoinPerLayer) {
    Document doc;
    doc.mark_dirty(2, {5, 5, 10, 10});
    doc.mark_dirty(2, {0, 7, 6, 20});
    // The rectangle holds two corners, not a size: the minimum of (5, 5) and (0, 7) is (0, 5), the
    // maximum of (10, 10) and (6, 20) is (10, 20).
    EXPECT_EQ(doc.dirty->rect, (DirtyRect{0, 5, 10, 20}));
    // A mark on another layer replaces the record instead of joining it, so only one layer's area
    // is held at a time.
    doc.mark_dirty(3, {1, 1, 2, 2});
    EXPECT_EQ(doc.dirty->layer, 3u);
    EXPECT_EQ(doc.dirty->rect, (DirtyRect{1, 1, 2, 2}));
}

TEST(UndoHistory, StepLimits) {
    struct Case {
        uint32_t w, h;
        bool notebook, selection;
        size_t limit;
    };
    // The limits fit a budget of 1 GiB at 4 bytes per pixel, kept between 4 and 60 steps. A page
    // of 16384x1600 takes 100 MiB, so 1024 / 100 gives 10; a selection adds one byte per pixel,
    // and 1024 / 125 gives 8. At 16384x16384 one step fills the budget, and the floor of 4
    // applies.
    const Case cases[] = {
        {0, 0, false, false, 60},
        {4096, 4096, true, false, 16},
        {16384, 1600, true, false, 10},
        {16384, 1600, true, true, 8},
        {1920, 1080, false, false, 60},
        // Images share the byte budget, keeping at least four steps.
        {16384, 1600, false, false, 10},
        {16384, 16384, false, false, 4},
    };
    for (const auto& c : cases) {
        Document doc;
        doc.width = c.w;
        doc.height = c.h;
        doc.notebook = c.notebook;
        // The mask is empty, yet it lowers the limit from 10 to 8, so its cost is reckoned from
        // the page size and not from the bytes it holds.
        if (c.selection) doc.selection = SelectionMask{};
        EXPECT_EQ(undo_step_limit(doc), c.limit) << c.w << "x" << c.h;
    }
}

TEST(UndoHistory, OutlineCountsTowardsTheBudget) {
    Document doc;
    doc.width = doc.height = 4096;
    doc.selection = SelectionMask{};
    const size_t plain = undo_step_limit(doc);
    doc.selection->outline.resize(20'000'000);
    EXPECT_LT(undo_step_limit(doc), plain);
}

TEST(UndoHistory, PushTrimsAndEndsRedo) {
    Document doc;
    doc.width = doc.height = 10;
    doc.layers.push_back(pixel_layer(doc, 10, 10));
    // One push more than the limit of 60 drops a step, but both revision counters still reach 61:
    // they count pushes, not the steps kept.
    for (int i = 0; i < 61; ++i) push_undo_snapshot(doc);
    EXPECT_EQ(doc.undo.size(), 60u);
    EXPECT_EQ(doc.history_revision, 61u);
    EXPECT_EQ(doc.revision, 61u);
    ASSERT_TRUE(apply_undo(doc));
    EXPECT_EQ(doc.redo.size(), 1u);
    // A new step starts another line of edits, so the step that undo moved to `redo` no longer
    // applies and must go.
    push_undo_snapshot(doc);
    EXPECT_TRUE(doc.redo.empty());
}

TEST(UndoHistory, DroppedStepFreesPixelsNobodyElseHolds) {
    Document doc;
    doc.width = doc.height = 2;
    doc.layers.push_back(pixel_layer(doc, 2, 2));
    push_undo_snapshot(doc);
    const long held = doc.layers[0].pixels()->pixels.use_count();
    // The live layer and the undo step are the two holders.
    EXPECT_EQ(held, 2);
    layer_pixels_mut(*doc.layers[0].pixels());  // the live layer copies; the step keeps the old buffer
    // Only the step holds the old buffer now, so dropping the step would free it.
    EXPECT_EQ(doc.undo[0].layers[0].pixels()->pixels.use_count(), 1);
}

TEST(UndoHistory, SwapKeepsTheBookkeeping) {
    Document doc;
    doc.width = doc.height = 8;
    doc.layers.push_back(pixel_layer(doc, 8, 8));
    const LayerId first = doc.layers[0].id;
    push_undo_snapshot(doc);
    // A later state: the page grew to the left by 544 and gained a layer.
    doc.layers.push_back(pixel_layer(doc, 8, 8));
    const LayerId second = doc.layers[1].id;
    doc.width = 552;
    doc.origin_x = 544;
    doc.current_layer = second;
    doc.ink_layer = second;
    doc.selected_layers = {first, second};
    // The mask has the page's new size, 552x8, so redo can bring it back.
    doc.selection = SelectionMask{std::vector<uint8_t>(552 * 8), 552, 8, {}, 0, 0, 0, 0};
    doc.edit_merged = true;
    doc.dirty = LayerDirty{second, {0, 0, 1, 1}};

    ASSERT_TRUE(apply_undo(doc));
    // The origin goes from 544 back to 0, a shift of 0 - 544 = -544.
    EXPECT_EQ(doc.pending_shift_x, -544);
    EXPECT_TRUE(doc.size_changed);
    EXPECT_FALSE(doc.edit_merged);
    EXPECT_FALSE(doc.dirty);
    EXPECT_FALSE(doc.selection) << "the step had no selection";
    // The restored state has no layer `second`, so nothing may go on referring to it; `first`
    // exists in both states and stays selected.
    EXPECT_FALSE(doc.current_layer);
    EXPECT_FALSE(doc.ink_layer);
    EXPECT_EQ(doc.selected_layers, std::vector<LayerId>{first});

    ASSERT_TRUE(apply_redo(doc));
    // Shifts add up until someone consumes them: -544 from the undo and +544 from the redo cancel
    // out.
    EXPECT_EQ(doc.pending_shift_x, 0);
    EXPECT_EQ(doc.width, 552u);
    ASSERT_TRUE(doc.selection);
    EXPECT_EQ(doc.layers.size(), 2u);
}

TEST(UndoHistory, SelectionOfAnotherSizeIsDropped) {
    Document doc;
    doc.width = doc.height = 4;
    doc.selection = SelectionMask{std::vector<uint8_t>(16, 255), 4, 4, {}, 0, 0, 4, 4};
    push_undo_snapshot(doc);
    doc.width = 8;  // page grew, mask kept at the old size in the step
    doc.selection.reset();
    // The step is altered by hand so that its width, 5, disagrees with its mask, which is 4 wide.
    // The live selection was cleared above, so a selection after the undo could only come from the
    // step.
    UndoStep step = doc.undo.back();
    step.width = 5;
    doc.undo.back() = step;
    ASSERT_TRUE(apply_undo(doc));
    EXPECT_FALSE(doc.selection);
}

TEST(UndoHistory, EmptyHistoriesDoNothing) {
    Document doc;
    EXPECT_FALSE(apply_undo(doc));
    EXPECT_FALSE(apply_redo(doc));
}

TEST(UndoHistory, ResetClearsHistoryLikeState) {
    Document doc;
    doc.width = doc.height = 2;
    push_undo_snapshot(doc);
    doc.redo.push_back({});
    doc.selection = SelectionMask{};
    doc.previous_selection = SelectionMask{};
    doc.selected_layers = {1};
    doc.selection_undo.push_back({});
    doc.saved_visibility = std::vector<std::pair<LayerId, bool>>{};
    doc.ink_layer = 1;
    doc.pen_stroke = std::make_pair(LayerId{1}, StrokeState{});
    doc.erase_gesture = EraseGesture{};
    doc.message = "x";
    doc.current_layer = 1;
    reset_document_state(doc);
    EXPECT_TRUE(doc.undo.empty() && doc.redo.empty());
    EXPECT_FALSE(doc.selection || doc.previous_selection || doc.saved_visibility || doc.ink_layer);
    EXPECT_FALSE(doc.pen_stroke || doc.erase_gesture);
    EXPECT_TRUE(doc.selected_layers.empty() && doc.selection_undo.empty());
    // The message and the current layer are outside what a reset clears, so a notice set
    // beforehand survives it.
    EXPECT_EQ(doc.message, "x");
    EXPECT_EQ(doc.current_layer, 1u);
}

}  // namespace
}  // namespace bw
