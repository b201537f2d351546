// What every command does first and last: the empty text box rule, selection steps, and
// the document's requests taken into the application.
#include "app/commands/command_conventions.h"

#include <gtest/gtest.h>

#include "app/commands/undo_commands.h"
#include "canvas_fakes.h"
#include "core/model/undo_history.h"

namespace bw {
namespace {

// Adds a text box layer, as the Text tool's click does (undo step first).
LayerId add_text_box(AppState& app, std::string text, bool created_here) {
    Document& doc = app.doc;
    // Recorded before the layer is pushed, so the step holds the document without the box and
    // undoing it takes the whole box away.
    push_undo_snapshot(doc);
    Layer l;
    l.id = doc.new_layer_id();
    l.name = "Texto 1";
    ShapeObject s;
    s.tool = Tool::Text;
    s.text = std::move(text);
    l.content = s;
    doc.layers.push_back(std::move(l));
    // The id is read from the stored layer because l has been moved from.
    doc.current_layer = doc.layers.back().id;
    app.text_edit = TextEditSession{.layer = doc.layers.back().id, .created_here = created_here, .snapshot_taken = true};
    return doc.layers.back().id;
}

TEST(CommandConventions, ANewTextBoxLeftEmptyVanishesWithoutATrace) {
    auto app = test::page_state(50, 50);
    const uint64_t revision = app->doc.revision;
    // A space, a line break and U+3000, the ideographic space: the string is not empty, but the
    // box counts as empty, so the rule covers Unicode blanks too.
    const LayerId id = add_text_box(*app, " \n\u3000", true);
    end_text_editing(*app);
    EXPECT_FALSE(app->doc.find_layer(id));
    EXPECT_TRUE(app->doc.undo.empty()) << "its creation step is gone";
    EXPECT_TRUE(app->doc.redo.empty());
    // Creating the box recorded a step and changed the revision, so ending the session has to put
    // the revision back too.
    EXPECT_EQ(app->doc.revision, revision);
    EXPECT_FALSE(app->doc.current_layer);
    EXPECT_FALSE(app->text_edit);
}

TEST(CommandConventions, AnEmptiedOldTextBoxGoesAndUndoBringsItBack) {
    auto app = test::page_state(50, 50);
    const LayerId id = add_text_box(*app, "olá", false);
    // This step holds the text "olá". The removal must not put a step of its own on top, or one
    // undo would bring back a box with empty text.
    push_undo_snapshot(app->doc);  // the session's first edit
    app->doc.find_layer(id)->shape()->text.clear();
    app->text_edit->created_here = false;
    end_text_editing(*app);
    EXPECT_FALSE(app->doc.find_layer(id));
    undo_step(*app);
    ASSERT_TRUE(app->doc.find_layer(id));
    EXPECT_EQ(app->doc.find_layer(id)->shape()->text, "olá");
}

TEST(CommandConventions, ABoxWithTextStaysAndAClosedSessionIsLeftAlone) {
    auto app = test::page_state(50, 50);
    const LayerId id = add_text_box(*app, " a ", true);
    end_text_editing(*app);
    EXPECT_TRUE(app->doc.find_layer(id));
    EXPECT_EQ(app->doc.undo.size(), 1u);
    app->doc.find_layer(id)->shape()->text.clear();
    // Empty text and created_here would make an open session remove the layer; the Closed state
    // keeps it, and only the session is dropped.
    app->text_edit = TextEditSession{.layer = id, .created_here = true, .state = TextEditSession::Closed};
    end_text_editing(*app);
    EXPECT_TRUE(app->doc.find_layer(id));
    EXPECT_FALSE(app->text_edit);
}

TEST(CommandConventions, ASelectionStepBringsTheOldSelectionBackWithoutUnsavedWork) {
    auto app = test::page_state(10, 10);
    Document& doc = app->doc;
    const uint64_t revision = doc.revision;
    record_selection_change(*app, std::nullopt);
    EXPECT_TRUE(doc.undo.empty()) << "nothing changed";
    doc.selection = SelectionMask{std::vector<uint8_t>(100, 255), 10, 10, {}, 0, 0, 10, 10};
    // The selection is changed first and the old one passed in. The old one goes into the step,
    // while the document keeps the new mask.
    record_selection_change(*app, std::nullopt);
    ASSERT_EQ(doc.undo.size(), 1u);
    EXPECT_FALSE(doc.undo.back().selection);
    EXPECT_TRUE(doc.selection);
    EXPECT_EQ(doc.revision, revision);

    SelectionMask soft = *doc.selection;
    // One byte goes from 255 to 200 with size and bounds unchanged, so comparing only those would
    // miss it.
    soft.mask[5] = 200;
    EXPECT_TRUE(selection_changed(doc.selection, soft)) << "any mask byte counts";
    EXPECT_FALSE(selection_changed(doc.selection, *doc.selection));
}

TEST(CommandConventions, BookkeepingTakesTheDocumentsRequests) {
    auto app = test::page_state(10, 10);
    Document& doc = app->doc;
    app->view_zoom = 0.5f;
    app->view_pan = {300, 40};
    app->fit_view = false;
    app->current_tool = Tool::Pen;
    doc.pending_shift_x = 512;  // the notebook grew to the left
    doc.message = "Caderno cresceu.";
    doc.size_changed = true;
    doc.layer_added = true;
    // The shift is in page pixels and the pan in screen pixels: 512 × 0.5 = 256, so the pan goes
    // from 300 to 44. Each request is cleared once taken, or the next call would apply it again.
    after_edit_bookkeeping(*app, 12.5);
    EXPECT_EQ(app->view_pan, (PointF{44, 40})) << "the drawing stays where it was on the screen";
    EXPECT_EQ(doc.pending_shift_x, 0);
    EXPECT_EQ(app->status_text, "Caderno cresceu.");
    EXPECT_EQ(app->status_time, 12.5);
    EXPECT_FALSE(doc.message);
    EXPECT_TRUE(app->fit_view);
    EXPECT_FALSE(doc.size_changed);
    EXPECT_EQ(app->current_tool, Tool::Move);
    EXPECT_FALSE(doc.layer_added);
}

}  // namespace
}  // namespace bw
