// The keyboard shortcuts: exact chords, what focus blocks, and the keys whose work is done
// here (undo and redo, Esc, Delete, tool letters, brackets, arrows).
#include "app/shell/shortcuts.h"

#include <gtest/gtest.h>

#include <utility>

#include "app/commands/selection_commands.h"
#include "app/document_fixtures.h"
#include "app/documents/document_tabs.h"
#include "canvas_fakes.h"
#include "core/model/undo_history.h"

namespace bw {
namespace {

using test::key;

constexpr Mods kCtrl{.ctrl = true};
constexpr Mods kCtrlShift{.ctrl = true, .shift = true};

// The reference doc binds to app->doc, so app has to stay declared before it.
struct KeyboardShortcuts : ::testing::Test {
    std::unique_ptr<AppState> app = test::page_state(40, 30);
    Document& doc = app->doc;
    FrameContext fx;

    // Each call replaces the events, so no consumed mark carries over from the previous press, but
    // the focus flags set on fx stay. The events remain in fx afterwards for a test to inspect.
    void press(std::vector<InputEvent> events) {
        fx.events = std::move(events);
        fx.time = 2.0;
        handle_shortcuts(*app, fx);
    }
    void rename(const char* name) {
        // The snapshot comes before the change because it has to hold the old name for undo to
        // bring back.
        push_undo_snapshot(doc);
        doc.layers[0].name = name;
    }
};

TEST_F(KeyboardShortcuts, ChordsMatchExactlyAndAreTakenOnce) {
    // The chord with Shift comes first, so a match that ignored extra modifiers would take the
    // wrong event. The second request for Ctrl+S then fails because its only match is consumed,
    // while Ctrl+Shift+S is still free for the last call.
    fx.events = {key(key_of('s'), kCtrlShift), key(key_of('s'), kCtrl)};
    EXPECT_TRUE(consume_shortcut_key(fx, kCtrl, key_of('s')));
    EXPECT_FALSE(fx.events[0].consumed);
    EXPECT_TRUE(fx.events[1].consumed);
    EXPECT_FALSE(consume_shortcut_key(fx, kCtrl, key_of('s')));
    EXPECT_TRUE(consume_shortcut_key(fx, Mods{.shift = true, .super = true}, key_of('s'))) << "Super counts as Ctrl";
}

TEST_F(KeyboardShortcuts, RedoIsNotAlsoUndo) {
    rename("A");
    rename("B");
    press({key(key_of('z'), kCtrl)});
    EXPECT_EQ(doc.layers[0].name, "A");
    EXPECT_EQ(app->status_text, "Desfeito.");
    press({key(key_of('z'), kCtrlShift)});
    EXPECT_EQ(doc.layers[0].name, "B");
    // The name is "B" here. One undo gives "A"; if both presses counted, the name from before the
    // first rename would come back.
    press({key(key_of('z'), kCtrl), key(key_of('z'), kCtrl)});
    EXPECT_EQ(doc.layers[0].name, "A") << "one press a frame";
    press({key(key_of('y'), kCtrl)});
    EXPECT_EQ(doc.layers[0].name, "B") << "Ctrl+Y redoes without a selection";
    select_all(*app, 0);
    // The page is 40 wide, so moving the left bound to 5 leaves 40 - 5 = 35 after the crop.
    doc.selection->x0 = 5;  // a smaller selection's bounds
    press({key(key_of('y'), kCtrl)});
    EXPECT_EQ(doc.width, 35u) << "and crops with one";
}

TEST_F(KeyboardShortcuts, FocusDecidesWhoGetsTheKeys) {
    fx.text_field_focused = true;
    press({key(key_of('a'), kCtrl), key(key_of('t'))});
    EXPECT_FALSE(doc.selection) << "a text field takes everything";
    EXPECT_FALSE(fx.events[0].consumed);
    fx.text_field_focused = false;
    fx.ui_wants_keyboard = true;
    press({key(key_of('a'), kCtrl), key(key_of('t'))});
    EXPECT_TRUE(doc.selection) << "chords still work";
    EXPECT_EQ(app->current_tool, Tool::Move) << "single keys do not";
    fx.ui_wants_keyboard = false;
    press({key(key_of('v')), key(key_of('t'))});
    EXPECT_EQ(app->current_tool, Tool::Text) << "the later letter in the table wins";
    press({key(key_of('d'), Mods{.shift = true})});
    EXPECT_EQ(app->current_tool, Tool::Text) << "letters take no modifiers";
    // Every letter the toolbar's hover texts promise picks its tool.
    const std::pair<char, Tool> letters[] = {{'m', Tool::Select}, {'g', Tool::Gradient}, {'b', Tool::Eraser},
                                             {'s', Tool::Arrow},  {'r', Tool::Rectangle}, {'c', Tool::Circle},
                                             {'l', Tool::Line},   {'d', Tool::Pen},       {'p', Tool::Polygon}};
    for (const auto& [letter, tool] : letters) {
        press({key(key_of(letter))});
        EXPECT_EQ(app->current_tool, tool) << letter;
    }
}

TEST_F(KeyboardShortcuts, EscapeStepsBackOneThingAtATime) {
    app->full_screen = true;
    // Both windows are opened to show that a single Esc closes the two together, after full screen
    // and before the selection is touched.
    app->about_open = app->shortcuts_open = true;
    select_all(*app, 0);
    app->current_tool = Tool::Pen;
    press({key(Key::Escape)});
    EXPECT_FALSE(app->full_screen);
    EXPECT_TRUE(app->about_open);
    press({key(Key::Escape)});
    EXPECT_FALSE(app->about_open || app->shortcuts_open);
    EXPECT_TRUE(doc.selection);
    press({key(Key::Escape)});
    EXPECT_FALSE(doc.selection);
    // Dropping the selection with Esc keeps it as the previous one.
    EXPECT_TRUE(doc.previous_selection);
    EXPECT_TRUE(doc.current_layer);
    press({key(Key::Escape)});
    EXPECT_FALSE(doc.current_layer);
    EXPECT_EQ(app->current_tool, Tool::Move);
}

TEST_F(KeyboardShortcuts, DeleteErasesTheSelectedPixels) {
    select_all(*app, 0);
    press({key(Key::Backspace)});
    // Index 3 is the alpha of the pixel: erasing leaves it fully transparent. Backspace does the
    // same work as Delete.
    EXPECT_EQ(doc.layers[0].pixels()->pixels->pixel(3, 3)[3], 0);
    EXPECT_EQ(app->status_text, "Conteúdo da seleção apagado.");
}

TEST_F(KeyboardShortcuts, BracketsSizeThePenAndTheEraser) {
    app->current_tool = Tool::Pen;
    app->prefs.pen.size = 450;
    press({key(key_of(']'))});
    EXPECT_EQ(app->prefs.pen.size, 500);
    app->current_tool = Tool::Eraser;
    // A size of 1 is the floor, so the bracket leaves it there, while 10 goes down to 8. With the
    // Move tool there is no size to change and the eraser keeps its 8.
    app->eraser_size = 1;
    press({key(key_of('['))});
    EXPECT_EQ(app->eraser_size, 1);
    app->eraser_size = 10;
    press({key(key_of('['))});
    EXPECT_FLOAT_EQ(app->eraser_size, 8);
    app->current_tool = Tool::Move;
    press({key(key_of('['))});
    EXPECT_FLOAT_EQ(app->eraser_size, 8);
}

TEST_F(KeyboardShortcuts, ArrowsNudgeTheSelectedLayersInOneStepWhileHeld) {
    Layer shape;
    shape.id = doc.new_layer_id();
    shape.content = ShapeObject{Tool::Rectangle, {1, 1}, {5, 5}};
    doc.layers.push_back(shape);
    // Only the shape is listed as selected, yet layers[0] is expected to move too: the current
    // layer counts along with the list.
    doc.selected_layers = {shape.id};
    // Two presses of the same arrow in one frame move by one. With the two repeats that follow, x
    // ends at 1 + 1 + 1 = 3 and the single Down gives y = 1.
    press({key(Key::Right), key(Key::Right)});
    press({key(Key::Right, {}, true)});
    press({key(Key::Right, {}, true), key(Key::Down, {}, true)});
    EXPECT_EQ(doc.layers[0].pixels()->x, 3);
    EXPECT_EQ(doc.layers[0].pixels()->y, 1);
    EXPECT_EQ(doc.layers[1].shape()->a, (PointF{4, 2}));
    EXPECT_EQ(doc.undo.size(), 1u) << "repeats of a held key add to the first step";
    // Shift moves by 10, so 3 becomes -7; Alt below moves by 40, so 1 becomes -39. Neither is a
    // repeat, so each takes an undo step of its own.
    press({key(Key::Left, Mods{.shift = true})});
    EXPECT_EQ(doc.layers[0].pixels()->x, -7);
    press({key(Key::Up, Mods{.alt = true})});
    EXPECT_EQ(doc.layers[0].pixels()->y, -39);
    EXPECT_EQ(doc.undo.size(), 3u);
}

TEST(TabKeys, CtrlTabGoesRoundTheDocumentsAndShiftGoesBack) {
    TempDir dir;
    auto app = test::state_in(dir);
    FrameContext fx;
    const auto press = [&](std::vector<InputEvent> events) {
        fx.events = std::move(events);
        handle_shortcuts(*app, fx);
    };
    press({key(Key::Tab, kCtrl)});
    EXPECT_EQ(app->current_doc, 0u) << "one document: nothing";
    for (const char* path : {"/f/um.png", "/f/dois.png", "/f/tres.png"}) {
        new_document_tab(*app);
        test::give_page(*app, 10, 10, path);
    }
    // Three calls give three tabs and not four: the blank document of the start is used by the
    // first call.
    ASSERT_EQ(app->docs.size(), 3u);
    ASSERT_EQ(app->current_doc, 2u);
    press({key(Key::Tab, kCtrl)});
    EXPECT_EQ(app->current_doc, 0u) << "from the last to the first";
    press({key(Key::Tab, kCtrlShift)});
    EXPECT_EQ(app->current_doc, 2u) << "and back from the first to the last";
    // Going back takes 2 to 1. If the forward chord also counted, the result would be 2 again,
    // whatever the order of the events.
    press({key(Key::Tab, kCtrlShift), key(Key::Tab, kCtrl)});
    EXPECT_EQ(app->current_doc, 1u) << "both in one frame: only back";
}

}  // namespace
}  // namespace bw
