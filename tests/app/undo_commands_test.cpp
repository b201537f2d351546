// Undo and redo: one step, the merging of steps that changed nothing visible, and the
// editing state they end.
#include "app/commands/undo_commands.h"

#include <gtest/gtest.h>

#include "app/commands/selection_commands.h"
#include "canvas_fakes.h"
#include "core/model/undo_history.h"

namespace bw {
namespace {

struct Undo : ::testing::Test {
    std::unique_ptr<AppState> app = test::page_state(20, 10);
    // Refers into app, so app has to be declared first: members are initialised in the order of
    // their declaration.
    Document& doc = app->doc;

    void rename(const char* name) {
        // The snapshot must come before the change, because undo brings back the state it holds.
        push_undo_snapshot(doc);
        doc.layers[0].name = name;
    }
};

TEST_F(Undo, AnEmptyHistoryChangesNothingAndSaysSo) {
    undo_with_status(*app, 3.0);
    EXPECT_EQ(app->status_text, "Nada para desfazer.");
    rename("A");
    undo_with_status(*app, 4.0);
    EXPECT_EQ(app->status_text, "Desfeito.");
    EXPECT_EQ(app->status_time, 4.0);
    EXPECT_EQ(doc.layers[0].name, "Fundo");
}

// Selecting and deselecting are a step each. One undo takes back the deselection alone and leaves
// the step of the selection in the history.
TEST_F(Undo, ADeselectedSelectionComesBackInOneUndo) {
    select_all(*app, 0);
    deselect_with_undo(*app);
    undo_step(*app);
    ASSERT_TRUE(doc.selection);
    EXPECT_EQ(doc.undo.size(), 1u);
}

// The history holds six steps: the rename, then five that changed nothing. An undo goes on past
// steps with no visible effect, but takes at most four, so 6 becomes 2. The next one takes the
// fifth empty step, then the rename, and stops because the name changed.
TEST_F(Undo, StepsThatChangedNothingVisibleGoFourAtATime) {
    rename("A");
    for (int i = 0; i < 5; ++i) push_undo_snapshot(doc);  // five steps over an unchanged stack
    undo_step(*app);
    EXPECT_EQ(doc.undo.size(), 2u) << "four taken back together";
    EXPECT_EQ(doc.layers[0].name, "A");
    undo_step(*app);
    EXPECT_EQ(doc.undo.size(), 0u) << "the fifth, and the rename before it";
    EXPECT_EQ(doc.layers[0].name, "Fundo");
    // Redo takes one step a press.
    redo_step(*app);
    EXPECT_EQ(doc.undo.size(), 1u);
    EXPECT_EQ(doc.layers[0].name, "A");
}

// The two empty steps would be merged without a selection. While one exists each undo takes a
// single step, so 3 becomes 2.
TEST_F(Undo, WithASelectionOneUndoIsOneStep) {
    select_all(*app, 0);
    push_undo_snapshot(doc);
    push_undo_snapshot(doc);
    undo_step(*app);
    EXPECT_EQ(doc.undo.size(), 2u);
}

TEST_F(Undo, RedoRestoresTheUndoneStateAndANewStepEndsIt) {
    rename("A");
    rename("B");
    const uint64_t revision = doc.revision;
    undo_step(*app);
    redo_step(*app);
    EXPECT_EQ(doc.layers[0].name, "B");
    // Redo brings back the revision number as well as the contents, rather than counting the redo
    // as a new change.
    EXPECT_EQ(doc.revision, revision);
    undo_step(*app);
    rename("C");
    EXPECT_TRUE(doc.redo.empty());
    // The rename to C emptied the redo list, so this call has nothing to take and must leave the
    // document alone.
    redo_step(*app);
    EXPECT_EQ(doc.layers[0].name, "C");
}

TEST_F(Undo, UndoEndsTheEditingInProgress) {
    rename("A");
    app->text_edit = TextEditSession{.layer = doc.layers[0].id};
    app->gesture.shape = PendingShape{};
    app->gesture.layer_move = LayerMove{};
    doc.edit_merged = true;
    undo_step(*app);
    EXPECT_FALSE(app->text_edit);
    EXPECT_FALSE(app->gesture.shape);
    EXPECT_FALSE(app->gesture.layer_move);
    EXPECT_FALSE(doc.edit_merged);
    // The undo above closed the first session, so a new one is opened to check that redo closes it
    // too.
    app->text_edit = TextEditSession{.layer = doc.layers[0].id};
    redo_step(*app);
    EXPECT_FALSE(app->text_edit);
}

}  // namespace
}  // namespace bw
