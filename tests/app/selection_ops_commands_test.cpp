/*
 * Exercises the reshaping, filling and stroking of a selection, first through the commands and
 * then through the dialog that runs them. Each case starts from a new state whose selection is put
 * straight into the document, so the undo list and selection_ops_history begin empty. A reshaping
 * that changes the mask adds one entry to both; undo_last_selection_modify takes entries back from
 * the newest on. Filling and stroking paint into a new layer above the current one and leave the
 * selection as it was, so they can be repeated.
 */
#include "app/commands/selection_ops_commands.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/dialogs/selection_ops_dialog.h"
#include "core/model/undo_history.h"
#include "drawing_fixtures.h"

namespace bw {
namespace {

using testing::layer_names;
using testing::pixel_of;
using testing::rect_selection;
using testing::state_with_layers;

constexpr Rgba kWhite{255, 255, 255, 255}, kInk{230, 30, 40, 255};

// A 20 × 20 page with a 6 × 6 selection at (7, 7).
std::unique_ptr<AppState> page() {
    auto app = state_with_layers(20, 20, {{"Fundo", kWhite}});
    // The painting commands place their layer above the current one, so a current layer is chosen
    // here.
    app->doc.current_layer = app->doc.layers[0].id;
    app->doc.selection = rect_selection(20, 20, 7, 7, 13, 13);
    return app;
}

// Needs a selection, since it dereferences the optional without a check. The last two numbers lie
// one past the selected pixels: 7 and 13 mean the six columns 7 to 12.
std::array<int32_t, 4> bounds(const AppState& app) {
    const SelectionMask& s = *app.doc.selection;
    return {s.x0, s.y0, s.x1, s.y1};
}

TEST(ModifySelection, AppliesAndUndoesOneStepEach) {
    auto app = page();
    // Each side moves out by 2: 7 - 2 = 5 and 13 + 2 = 15.
    modify_selection(*app, SelectionModify::Expand, 2, 1.0);
    EXPECT_EQ(bounds(*app), (std::array<int32_t, 4>{5, 5, 15, 15}));
    EXPECT_EQ(app->status_text, "Seleção modificada.");
    // Works on the expanded selection, not on the first one: 5 + 4 = 9 and 15 - 4 = 11.
    modify_selection(*app, SelectionModify::Contract, 4, 2.0);
    EXPECT_EQ(bounds(*app), (std::array<int32_t, 4>{9, 9, 11, 11}));
    EXPECT_EQ(app->selection_ops_history.size(), 2u);
    EXPECT_EQ(app->doc.undo.size(), 2u);

    // The first call goes back to 5..15, the second to 7..13. Their different times let the check
    // on status_time tell which call wrote last.
    undo_last_selection_modify(*app, 3.0);
    undo_last_selection_modify(*app, 4.0);
    EXPECT_EQ(bounds(*app), (std::array<int32_t, 4>{7, 7, 13, 13}));
    EXPECT_EQ(app->status_text, "Último clique desfeito.");
    EXPECT_EQ(app->status_time, 4.0);
    EXPECT_TRUE(app->selection_ops_history.empty());
    // The steps are moved to the redo list, not thrown away.
    EXPECT_EQ(app->doc.redo.size(), 2u);
}

TEST(ModifySelection, NoChangeNoStepAndAnEmptyResult) {
    // Expanding by 0 a mask of 0 and 255 changes nothing: no step, no history entry.
    auto app = page();
    modify_selection(*app, SelectionModify::Expand, 0, 0);
    EXPECT_TRUE(app->doc.undo.empty());
    EXPECT_TRUE(app->selection_ops_history.empty());
    // On partly selected pixels it makes them whole: that is a change.
    app->doc.selection = rect_selection(20, 20, 7, 7, 13, 13, 90);
    modify_selection(*app, SelectionModify::Expand, 0, 0);
    // Row 8, column 8 of a mask 20 wide, a pixel inside the selection that held 90 before.
    EXPECT_EQ(app->doc.selection->mask[8 * 20 + 8], 255);
    EXPECT_EQ(app->selection_ops_history.size(), 1u);

    // Shrinking past the middle empties it; undo brings it back.
    app = page();
    // The selection is 6 wide, so taking 3 from each side would already use it up. The result is
    // no selection, not a mask of zeros.
    modify_selection(*app, SelectionModify::Contract, 5, 0);
    EXPECT_FALSE(app->doc.selection);
    EXPECT_EQ(app->status_text, "A seleção ficou vazia.");
    undo_last_selection_modify(*app, 0);
    EXPECT_TRUE(app->doc.selection);

    app = page();
    app->doc.selection.reset();
    modify_selection(*app, SelectionModify::FillHoles, 1, 0);
    EXPECT_EQ(app->status_text, "Não há seleção para modificar.");
    EXPECT_TRUE(app->selection_ops_history.empty());
}

TEST(FillAndStrokeSelection, PaintANewLayerAboveTheCurrentOne) {
    auto app = page();
    fill_selection(*app, kInk, 0);
    ASSERT_EQ(layer_names(*app), (std::vector<std::string>{"Fundo", "Preenchimento 1"}));
    const PixelContent& fill = *app->doc.layers[1].pixels();
    // The layer is as large as the selection's bounds and sits at their corner, so its pixel (0,
    // 0) is the page's (7, 7).
    EXPECT_EQ(fill.x, 7);
    EXPECT_EQ(fill.pixels->width, 6u);
    EXPECT_EQ(pixel_of(*fill.pixels, 0, 0), kInk);

    struct Case {
        BorderPlacement place;
        bool inside_painted, outside_painted;
    };
    for (const Case c : {Case{BorderPlacement::Inside, true, false}, Case{BorderPlacement::Outside, false, true},
                         Case{BorderPlacement::Centred, true, true}}) {
        // The 16 × 16 selection leaves room for a band of 4 on either side of its edge: inside it
        // takes columns 7 to 10, outside 3 to 6, and column 15 stays free in both.
        auto a = state_with_layers(30, 30, {{"Fundo", kWhite}});
        a->doc.current_layer = a->doc.layers[0].id;
        a->doc.selection = rect_selection(30, 30, 7, 7, 23, 23);
        stroke_selection(*a, kInk, 4, c.place, 0);
        ASSERT_EQ(a->doc.layers.size(), 2u);
        EXPECT_EQ(a->doc.layers[1].name, "Contorno 1");
        // Where the band lies, read on the page: one pixel inside the edge, one outside it,
        // and the far reach of an outside band.
        const PixelContent& band = *a->doc.layers[1].pixels();
        // Takes page coordinates and turns them into the layer's own. A point beyond the band's
        // buffer counts as unpainted, because that buffer need not cover the page.
        const auto painted = [&](int32_t x, int32_t y) {
            // Signed 64-bit values keep a point left of or above the band negative; in unsigned
            // arithmetic it would wrap to a large number.
            const int64_t bx = x - band.x, by = y - band.y;
            if (bx < 0 || by < 0 || bx >= band.pixels->width || by >= band.pixels->height) return false;
            return pixel_of(*band.pixels, static_cast<uint32_t>(bx), static_cast<uint32_t>(by))[3] != 0;
        };
        // Column 7 is the first selected one and column 6 its neighbour outside, so the pair tells
        // the three placements apart.
        EXPECT_EQ(painted(7, 15), c.inside_painted) << static_cast<int>(c.place);
        EXPECT_EQ(painted(6, 15), c.outside_painted) << static_cast<int>(c.place);
        EXPECT_FALSE(painted(15, 15)) << "the middle stays clear";
        if (c.place == BorderPlacement::Outside) {
            EXPECT_TRUE(painted(3, 15)) << "four pixels out";
            EXPECT_FALSE(painted(2, 15)) << "five pixels out";
        }
    }
}

TEST(SelectionOpsDialog, StaysOpenForRepeatedAppliesAndClosesOnApplyWithoutASelection) {
    auto app = page();
    open_selection_ops_dialog(*app, SelectionOpsKind::Modify);
    // One pixel on each side turns 7..13 into 6..14.
    app->selection_ops_dialog->amount = 1;
    selection_ops_dialog_actions(*app, {true, false, false}, 0);
    ASSERT_TRUE(app->selection_ops_dialog);
    EXPECT_EQ(bounds(*app), (std::array<int32_t, 4>{6, 6, 14, 14}));
    // Apply, undo and close in one frame, in that order: the second Apply is taken back.
    selection_ops_dialog_actions(*app, {true, true, true}, 0);
    // Apply grows the selection to 5..15 and the undo brings it back to 6..14. With the undo
    // first, the result would be 6..14 grown from 7..13, but with the entry still to take back.
    EXPECT_EQ(bounds(*app), (std::array<int32_t, 4>{6, 6, 14, 14}));
    EXPECT_FALSE(app->selection_ops_dialog);
    // The entry of the first Apply was never undone, so it is the closing that empties the list.
    // The reshaped selection itself stays.
    EXPECT_TRUE(app->selection_ops_history.empty());

    struct Case {
        SelectionOpsKind kind;
        const char* first;
        const char* second;
    };
    for (const Case c : {Case{SelectionOpsKind::Fill, "Preenchimento 1", "Preenchimento 2"},
                         Case{SelectionOpsKind::Stroke, "Contorno 1", "Contorno 2"}}) {
        auto a = page();
        open_selection_ops_dialog(*a, c.kind);
        // The second round shows that the window needs no reopening and that the new layer gets
        // the next number.
        for (int i = 0; i < 2; ++i) {
            selection_ops_dialog_actions(*a, {true, false, false}, 0);
            ASSERT_TRUE(a->selection_ops_dialog) << c.first << ": open for the next Apply";
            ASSERT_TRUE(a->doc.selection) << c.first << ": the selection stays for it";
            EXPECT_EQ(bounds(*a), (std::array<int32_t, 4>{7, 7, 13, 13}));
        }
        EXPECT_EQ(layer_names(*a), (std::vector<std::string>{"Fundo", c.first, c.second}));
        // Without a selection Apply closes the window and paints nothing.
        a->doc.selection.reset();
        selection_ops_dialog_actions(*a, {true, false, false}, 0);
        EXPECT_FALSE(a->selection_ops_dialog);
        // Still the background and the two layers painted in the loop.
        EXPECT_EQ(a->doc.layers.size(), 3u);
        // Opened again, because the Apply without a selection has closed it; this time the close
        // flag acts alone.
        open_selection_ops_dialog(*a, c.kind);
        selection_ops_dialog_actions(*a, {false, false, true}, 0);
        EXPECT_FALSE(a->selection_ops_dialog) << "Fechar";
    }
}

}  // namespace
}  // namespace bw
