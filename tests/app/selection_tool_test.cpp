// The Select tool on a page: drags, modes, undo steps, the lasso and the click.
#include "app/canvas/selection_tool.h"

#include <gtest/gtest.h>

#include "app/commands/undo_commands.h"
#include "canvas_fakes.h"

namespace bw {
namespace {

ToolPointer at(float x, float y, Mods mods = {}) { return ToolPointer{{x, y}, {x, y}, mods, 0, std::nullopt}; }

// Drags the tool from one page point to another.
void drag(AppState& app, PointF from, PointF to, Mods mods = {}) {
    // The start carries no modifier keys; mods go to the move and the release alone, which the
    // Shift test relies on.
    selection_drag_start(app, at(from.x, from.y));
    selection_drag(app, at(to.x, to.y, mods));
    selection_drag_stop(app, at(to.x, to.y, mods));
}

// Every test begins with an empty 100 × 80 page and the Select tool chosen. As doc refers into
// *app, it must stay declared after it.
struct SelectTool : ::testing::Test {
    std::unique_ptr<AppState> app = test::page_state(100, 80);
    Document& doc = app->doc;
    void SetUp() override { app->current_tool = Tool::Select; }
};

TEST_F(SelectTool, ARectangleBecomesTheSelectionWithOneUndoStepAndNoUnsavedWork) {
    // Taken before the drag, since the selection must add an undo step without raising this
    // number.
    const uint64_t revision = doc.revision;
    drag(*app, {10, 20}, {30, 25});
    ASSERT_TRUE(doc.selection);
    EXPECT_EQ(doc.selection->x0, 10);
    EXPECT_EQ(doc.selection->y0, 20);
    EXPECT_EQ(doc.selection->x1, 30);
    EXPECT_EQ(doc.selection->y1, 25);
    EXPECT_EQ(doc.undo.size(), 1u);
    EXPECT_FALSE(doc.undo.back().selection) << "the step brings back the state before";
    EXPECT_EQ(doc.revision, revision) << "a selection alone is no unsaved work";
    // The release must end the gesture, or the next drag would start with the old one still
    // present.
    EXPECT_FALSE(app->gesture.selection_drag);
}

TEST_F(SelectTool, ASlipOfTheHandChangesNothing) {
    // A move of 1.9 each way is too short to count as a drag, so neither a selection nor an undo
    // step results.
    drag(*app, {10, 20}, {11.9f, 21.9f});
    EXPECT_FALSE(doc.selection);
    EXPECT_TRUE(doc.undo.empty());
    // The same selection drawn again records nothing either.
    drag(*app, {10, 20}, {30, 25});
    drag(*app, {10, 20}, {30, 25});
    EXPECT_EQ(doc.undo.size(), 1u);
}

TEST_F(SelectTool, ModesAddAndSubtract) {
    drag(*app, {0, 0}, {10, 10});
    // Mode 1 adds the drag to what is selected. The bounds then span 0 to 30, but the gap between
    // the two squares stays 0 in the mask.
    app->sel_mode = 1;
    drag(*app, {20, 0}, {30, 10});
    ASSERT_TRUE(doc.selection);
    EXPECT_EQ(doc.selection->x1, 30);
    EXPECT_EQ(doc.selection->at(5, 5), 255);
    EXPECT_EQ(doc.selection->at(15, 5), 0);
    app->sel_mode = 2;
    // Mode 2 takes away. The drag may begin off the page; it covers the first square whole, so the
    // bounds shrink to the second one at 20.
    drag(*app, {-5, -5}, {12, 12});
    ASSERT_TRUE(doc.selection);
    EXPECT_EQ(doc.selection->x0, 20);
    // Taking away everything leaves no selection; one undo brings it back.
    drag(*app, {0, 0}, {100, 80});
    EXPECT_FALSE(doc.selection);
    undo_step(*app);
    ASSERT_TRUE(doc.selection);
    EXPECT_EQ(doc.selection->x0, 20);
}

TEST_F(SelectTool, SubtractingFromNoSelectionSelectsNothing) {
    // With nothing to take from, the result equals the state before, and no undo step is recorded.
    app->sel_mode = 2;
    drag(*app, {0, 0}, {10, 10});
    EXPECT_FALSE(doc.selection);
    EXPECT_TRUE(doc.undo.empty());
}

TEST_F(SelectTool, RoundDragsGrowFromTheirCentreAndShiftMakesCircles) {
    // Shape 1 draws ellipses about the start point: 50 ± 10 gives 40 and 60, 40 ± 5 gives 35 and
    // 45.
    app->sel_shape = 1;
    drag(*app, {50, 40}, {60, 45});
    ASSERT_TRUE(doc.selection);
    EXPECT_EQ(doc.selection->x0, 40);
    EXPECT_EQ(doc.selection->x1, 60);
    EXPECT_EQ(doc.selection->y0, 35);
    EXPECT_EQ(doc.selection->y1, 45);
    // The larger radius 10 now serves both directions, so the top is 40 - 10 = 30. The mode was
    // left as it was, and the circle replaces the earlier ellipse.
    drag(*app, {50, 40}, {60, 45}, Mods{.shift = true});
    EXPECT_EQ(doc.selection->y0, 30) << "Shift, read at the release, makes a circle of the larger radius";
}

TEST_F(SelectTool, TheLassoTakesPointsOneScreenPointApart) {
    app->sel_shape = 2;
    // The spacing is measured on the screen, so at zoom 4 a step of 0.2 on the page counts as 0.8.
    app->view_zoom = 4;
    selection_drag_start(*app, at(10, 10));
    selection_drag(*app, at(10.2f, 10));  // 0.8 points: dropped
    selection_drag(*app, at(40, 10));
    selection_drag(*app, at(40, 40));
    selection_drag(*app, at(10, 40));
    // The start point and the three far ones; the point at 10.2 was not kept.
    EXPECT_EQ(app->gesture.lasso.size(), 4u);
    selection_drag_stop(*app, at(10, 40));
    // The points must be gone after the release so that the next lasso starts from none.
    EXPECT_TRUE(app->gesture.lasso.empty());
    ASSERT_TRUE(doc.selection);
    EXPECT_EQ(doc.selection->x0, 10);
    EXPECT_EQ(doc.selection->x1, 40);
    // A lasso that encloses nothing changes nothing.
    selection_drag_start(*app, at(10, 10));
    // Start and end alone make a line without area. The earlier selection stays as it was, unlike
    // after a click, which deselects.
    selection_drag(*app, at(50, 50));
    selection_drag_stop(*app, at(50, 50));
    EXPECT_EQ(doc.selection->x1, 40);
    EXPECT_EQ(doc.undo.size(), 1u);
}

TEST_F(SelectTool, AClickDeselectsAndKeepsTheSelectionForLater) {
    drag(*app, {10, 20}, {30, 25});
    // The click removes the selection but first keeps it as previous_selection, from where it can
    // be restored.
    selection_click(*app, at(50, 50));
    EXPECT_FALSE(doc.selection);
    ASSERT_TRUE(doc.previous_selection);
    EXPECT_EQ(doc.previous_selection->x0, 10);
    // One step for the drag and one for the click, so a single undo brings the rectangle back.
    EXPECT_EQ(doc.undo.size(), 2u);
    undo_step(*app);
    EXPECT_TRUE(doc.selection);
}

}  // namespace
}  // namespace bw
