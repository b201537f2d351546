// On-canvas text editing: opening and ending sessions with the pointer, the keys, the undo
// step of a session, the clipboard keys, IME composition and the live previews.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/canvas/text_edit_keys.h"
#include "app/canvas/text_preview.h"
#include "app/canvas/text_session.h"
#include "app/canvas/text_tool.h"
#include "app/commands/undo_commands.h"
#include "app/widgets/font_picker.h"
#include "canvas_fakes.h"
#include "core/base/utf8.h"
#include "core/render/text_box.h"

namespace bw {
namespace {

using namespace test;

// The clipboard of these tests.
std::string g_clipboard;
// These two work on a global, so its content outlives a test: a test that depends on the clipboard
// sets or clears it first.
std::string read_clip() { return g_clipboard; }
bool write_clip(std::string_view t) {
    g_clipboard = std::string(t);
    return true;
}
const TextClipboard kClip{read_clip, write_clip};

constexpr Mods kCtrl{.ctrl = true};
constexpr Mods kShift{.shift = true};
constexpr Mods kAlt{.alt = true};

InputEvent text_event(std::string t, InputEvent::Kind kind = InputEvent::Kind::Text) {
    InputEvent e;
    e.kind = kind;
    e.text = std::move(t);
    return e;
}

// Each character typed as the window layer sends it: its key, then its text.
std::vector<InputEvent> typing(std::string_view s) {
    std::vector<InputEvent> out;
    for (size_t pos = 0; pos < s.size();) {
        const size_t at = pos;
        const char32_t c = next_code_point(s, pos);
        // Only ASCII characters get a key event. Anything else arrives as text alone, as one event
        // holding all the bytes of the code point.
        if (c < 0x80) out.push_back(key(key_of(static_cast<char>(c))));
        out.push_back(text_event(std::string(s.substr(at, pos - at))));
    }
    return out;
}

// The events are taken by value, so their consumed marks are lost with the copy. Tests that check
// the marks keep their own vector and call text_edit_events directly.
void feed(AppState& app, std::vector<InputEvent> events, double time = 1) {
    text_edit_events(app, events, time, kClip);
}
void press(AppState& app, Key k, Mods m = {}, double time = 1) { feed(app, {key(k, m)}, time); }
void type(AppState& app, std::string_view s, double time = 1) { feed(app, typing(s), time); }

// Hands a finished canvas step straight to the tools, so no test here depends on how raw pointer
// events are turned into clicks and drags.
void act(AppState& app, CanvasStep step, Tool tool, PointF at, Mods mods = {}, double time = 0) {
    run_canvas_action(app, canvas_tools(), CanvasAction{step, tool, at, mods}, time, std::nullopt);
}
void click(AppState& app, PointF at, Mods mods = {}) { act(app, CanvasStep::Click, Tool::Text, at, mods); }

// A page with a text layer "T" holding `text` at (40, 40), the Text tool chosen.
std::unique_ptr<AppState> page_with_text(const std::string& text, float angle = 0) {
    // Adding the layer does not make it current and opens no session. Tests that need either do it
    // themselves, by a click or by setting current_layer.
    auto app = page_state(400, 300);
    Document& doc = app->doc;
    Layer l;
    l.id = doc.new_layer_id();
    l.name = "T";
    ShapeObject box;
    box.tool = Tool::Text;
    box.a = box.b = {40, 40};
    box.angle = angle;
    box.text = text;
    box.style = app->prefs.styles.text;
    l.content = box;
    doc.layers.push_back(std::move(l));
    app->current_tool = Tool::Text;
    return app;
}

// The text layer is found as the last one, so after a click that creates a box this means the new
// box and no longer the one the page came with.
LayerId text_layer(const AppState& app) { return app.doc.layers.back().id; }
// The reference points into the layer list. A test that goes on to add or remove layers takes a
// copy instead.
const ShapeObject& box_of(const AppState& app) { return *app.doc.layers.back().shape(); }

// The middle of caret stop `i` of the box: clicking there puts the caret at i.
PointF stop_point(const ShapeObject& box, size_t i) {
    // Averaging the two ends of the caret, on both axes, gives a point on it for a turned box as
    // well.
    const auto [top, bottom] = caret_rect(text_box_metrics(box), i);
    return {(top.x + bottom.x) / 2, (top.y + bottom.y) / 2};
}

// Opens a session on the page's text layer with the given caret and anchor.
void edit(AppState& app, size_t caret, size_t anchor) {
    click(app, stop_point(box_of(app), 0));
    // ASSERT returns from this helper only, not from the test that called it; it is here to guard
    // the two writes below.
    ASSERT_TRUE(app.text_edit);
    // Caret and anchor are written directly, so a test can start from a state no single click
    // gives, such as a selection.
    app.text_edit->caret = caret;
    app.text_edit->anchor = anchor;
}

TEST(TextSession, AClickOnTheImageOpensANewEmptyBoxThatVanishesUnused) {
    auto app = page_state(400, 300);
    app->current_tool = Tool::Text;
    click(*app, {100, 80});
    ASSERT_EQ(app->doc.layers.size(), 2u);
    const Layer& layer = app->doc.layers.back();
    EXPECT_EQ(layer.name, "Texto 1");
    ASSERT_TRUE(layer.shape());
    EXPECT_EQ(layer.shape()->tool, Tool::Text);
    EXPECT_EQ(layer.shape()->style, app->prefs.styles.text);
    // The box begins 7 before the click on both axes, 100 - 7 = 93 and 80 - 7 = 73, which puts the
    // first letter where the user pointed.
    EXPECT_EQ(layer.shape()->a, (PointF{93, 73})) << "the text starts at the click, inside the margin";
    EXPECT_EQ(app->doc.current_layer, layer.id);
    EXPECT_EQ(app->doc.undo.size(), 1u) << "the creation is the session's undo step";
    ASSERT_TRUE(app->text_edit);
    EXPECT_TRUE(app->text_edit->created_here);
    EXPECT_TRUE(app->text_edit->snapshot_taken);
    EXPECT_EQ(app->status_text, "Digite o texto direto na imagem. Clique num texto para editá-lo. Esc termina.");

    // A click elsewhere: the unused box goes with its step, and a new one takes the name.
    click(*app, {300, 200});
    ASSERT_EQ(app->doc.layers.size(), 2u);
    EXPECT_EQ(app->doc.layers.back().name, "Texto 1");
    EXPECT_EQ(app->doc.layers.back().shape()->a, (PointF{293, 193}));
    // The step of the abandoned box is removed with it and the new box adds its own, so the count
    // stays at 1. Otherwise undo would lead through a box nobody used.
    EXPECT_EQ(app->doc.undo.size(), 1u);
    // Typed into, it stays when the session ends; the next one is "Texto 2".
    type(*app, "x");
    // This point lies off both earlier boxes, so the click ends the session and creates a third
    // layer instead of moving the caret.
    click(*app, {20, 250});
    EXPECT_EQ(app->doc.layers.size(), 3u);
    EXPECT_EQ(app->doc.layers.back().name, "Texto 2");
}

TEST(TextSession, ASessionIsOneUndoStep) {
    // A new box: typing a, b, Shift+Left and c gives "ac"; one undo takes the box away.
    auto app = page_state(400, 300);
    app->current_tool = Tool::Text;
    click(*app, {50, 50});
    type(*app, "ab");
    // The caret goes from 2 to 1 while the anchor stays at 2, which selects "b". The "c" typed
    // next replaces it and both end at 2.
    press(*app, Key::Left, kShift);
    type(*app, "c");
    EXPECT_EQ(box_of(*app).text, "ac");
    EXPECT_EQ(app->text_edit->caret, 2u);
    EXPECT_EQ(app->text_edit->anchor, 2u);
    EXPECT_EQ(app->doc.undo.size(), 1u);
    // Undoing removes the layer the session was editing, so the session has to end too.
    undo_step(*app);
    EXPECT_EQ(app->doc.layers.size(), 1u);
    EXPECT_FALSE(app->text_edit);

    // An existing box: the first change takes the step, later ones count as changes only.
    app = page_with_text("hello");
    edit(*app, 5, 5);
    const uint64_t revision = app->doc.revision;
    EXPECT_TRUE(app->doc.undo.empty()) << "opening a box records nothing";
    type(*app, " you");
    press(*app, Key::Backspace);
    EXPECT_EQ(box_of(*app).text, "hello yo");
    EXPECT_EQ(app->doc.undo.size(), 1u);
    // Four typed characters and one Backspace make five changes, though only the first of them
    // took an undo step.
    EXPECT_EQ(app->doc.revision, revision + 5);
    undo_step(*app);
    EXPECT_EQ(box_of(*app).text, "hello");
}

TEST(TextSession, EditsThatChangeNothingRecordNothing) {
    auto app = page_with_text("hello");
    edit(*app, 0, 0);
    const uint64_t revision = app->doc.revision;
    // Backspace at the very start and Delete at the very end have nothing to remove. They must not
    // take a step or raise the revision, or the document would count as changed.
    press(*app, Key::Backspace);
    app->text_edit->caret = app->text_edit->anchor = 5;
    press(*app, Key::Delete);
    type(*app, "\t");  // a typed Tab is dropped
    EXPECT_EQ(box_of(*app).text, "hello");
    EXPECT_TRUE(app->doc.undo.empty());
    EXPECT_EQ(app->doc.revision, revision);
}

TEST(TextKeys, EditAndMoveTheCaret) {
    struct Case {
        const char* name;
        std::string text;
        size_t caret, anchor;
        std::vector<InputEvent> events;
        std::string want;
        size_t want_caret, want_anchor;
    };
    // Caret and anchor count code points, not bytes: "ç€😀" is nine bytes and leaves the caret at
    // 3. In "ab\ncde" the line break sits between stops 2 and 3, so the second line runs from 3 to
    // 6. Moving right by a word stops at its end (0 to 3 in "foo bar"), moving left at its start
    // (7 to 4). The bytes C2 85 are one control character, U+0085, and the literal is split after
    // them so that the "c" is not read as part of the hex escape.
    const Case cases[] = {
        {"word backspace", "hello world", 11, 11, {key(Key::Backspace, kCtrl)}, "hello ", 6, 6},
        {"word backspace over blanks", "hello   ", 8, 8, {key(Key::Backspace, kCtrl)}, "", 0, 0},
        {"alt deletes words too", "hello world", 0, 0, {key(Key::Delete, kAlt)}, " world", 0, 0},
        {"backspace deletes the selection", "hello", 1, 4, {key(Key::Backspace)}, "ho", 1, 1},
        {"left to the selection's start", "hello", 4, 1, {key(Key::Left)}, "hello", 1, 1},
        {"right to the selection's end", "hello", 1, 4, {key(Key::Right)}, "hello", 4, 4},
        {"shift extends", "hello", 1, 1, {key(Key::Right, kShift), key(Key::Right, kShift)}, "hello", 3, 1},
        {"word left", "foo bar", 7, 7, {key(Key::Left, kCtrl)}, "foo bar", 4, 4},
        {"word right", "foo bar", 0, 0, {key(Key::Right, kAlt)}, "foo bar", 3, 3},
        {"left stops at 0", "ab", 0, 0, {key(Key::Left)}, "ab", 0, 0},
        {"right stops at the end", "ab", 2, 2, {key(Key::Right)}, "ab", 2, 2},
        {"home and end of the line", "ab\ncde", 4, 4, {key(Key::Home)}, "ab\ncde", 3, 3},
        {"end of the line", "ab\ncde", 4, 4, {key(Key::End, kShift)}, "ab\ncde", 6, 4},
        {"up from the first line", "ab\ncde", 1, 1, {key(Key::Up)}, "ab\ncde", 0, 0},
        {"down from the last line", "ab\ncde", 4, 4, {key(Key::Down)}, "ab\ncde", 6, 6},
        {"enter replaces the selection", "abc", 1, 2, {key(Key::Enter)}, "a\nc", 2, 2},
        {"select all", "ab\ncd", 1, 1, {key(key_of('a'), kCtrl)}, "ab\ncd", 5, 0},
        {"text replaces the selection", "hello", 0, 5, {text_event("ç€😀")}, "ç€😀", 3, 3},
        {"control characters are dropped", "", 0, 0, {text_event("a\tb\x7f\xc2\x85" "c")}, "abc", 3, 3},
        {"an IME commit is typed", "", 0, 0, {text_event("日本", InputEvent::Kind::TextComposition), text_event("日本")},
         "日本", 2, 2},
        {"a caret past the end is clamped", "ab", 40, 40, {key(Key::Backspace)}, "a", 1, 1},
    };
    for (const Case& c : cases) {
        auto app = page_with_text(c.text.empty() ? "x" : c.text);
        edit(*app, 0, 0);
        // An empty case opens on "x", which is then removed directly in the layer, without an edit
        // that would count as typing.
        if (c.text.empty()) app->doc.layers.back().shape()->text.clear();
        app->text_edit->caret = c.caret;
        app->text_edit->anchor = c.anchor;
        feed(*app, c.events);
        // A session that ended here would make the reads of caret and anchor below invalid, so
        // this stops the test instead of just reporting.
        ASSERT_TRUE(app->text_edit) << c.name;
        EXPECT_EQ(box_of(*app).text, c.want) << c.name;
        EXPECT_EQ(app->text_edit->caret, c.want_caret) << c.name;
        EXPECT_EQ(app->text_edit->anchor, c.want_anchor) << c.name;
    }
}

TEST(TextKeys, ClipboardKeys) {
    auto app = page_with_text("hello world");
    // Anchor 0 and caret 5 select "hello". After the cut the caret is at 0, which is where the
    // paste further down goes in.
    edit(*app, 5, 0);
    g_clipboard.clear();
    feed(*app, {key(key_of('c'), kCtrl)});
    EXPECT_EQ(g_clipboard, "hello");
    feed(*app, {key(Key::Delete, kShift)});  // the other cut key
    EXPECT_EQ(g_clipboard, "hello");
    EXPECT_EQ(box_of(*app).text, " world");

    // Pasted line ends become line feeds; a pasted Tab stays.
    g_clipboard = "x\r\ny\rz\t";
    feed(*app, {key(key_of('v'), kCtrl)});
    // The pair \r\n becomes one line feed and the lone \r another, so seven pasted characters turn
    // into six and the caret ends at 6, before the old text.
    EXPECT_EQ(box_of(*app).text, "x\ny\nz\t world");
    EXPECT_EQ(app->text_edit->caret, 6u);

    // Nothing selected, or no text to paste: the keys go on to the shortcuts.
    g_clipboard.clear();
    std::vector<InputEvent> events{key(key_of('c'), kCtrl), key(key_of('x'), kCtrl), key(key_of('v'), kCtrl)};
    // Called directly with a kept vector, because the marks on the events are what is checked.
    text_edit_events(*app, events, 1, kClip);
    for (const InputEvent& e : events) EXPECT_FALSE(e.consumed);
}

TEST(TextKeys, TypedKeysNeverReachTheShortcutsButCommandChordsDo) {
    auto app = page_with_text("ab");
    edit(*app, 2, 2);
    // One typed character gives two events, so the table below has nine entries for eight
    // additions: key t, its text, F5, a repeat of t, its release, then the four Ctrl chords.
    std::vector<InputEvent> events = typing("t");
    events.push_back(key(Key::F5));
    events.push_back(key(key_of('t'), {}, true));
    InputEvent up = key(key_of('t'));
    up.kind = InputEvent::Kind::KeyUp;
    events.push_back(up);
    events.push_back(key(key_of('z'), kCtrl));
    events.push_back(key(key_of('s'), kCtrl));
    events.push_back(key(Key::Home, kCtrl));
    events.push_back(key(Key::Backspace, kCtrl));
    text_edit_events(*app, events, 1, kClip);
    // While typing, keys without Ctrl are taken even if they edit nothing, as F5 is, and so is the
    // release. Of the Ctrl chords only Backspace is an editing key here; undo, save and Ctrl+Home
    // are left for the shortcuts.
    const bool consumed[] = {true, true, true, true, true, false, false, false, true};
    for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].consumed, consumed[i]) << i;
    // The "t" made "abt", a single word, which Ctrl+Backspace then removed whole.
    EXPECT_EQ(box_of(*app).text, "");
    EXPECT_EQ(app->current_tool, Tool::Text);
}

TEST(TextKeys, EscapeAndCtrlEnterEndTheSessionAndLaterKeysGoOn) {
    for (const InputEvent& end : {key(Key::Escape), key(Key::Enter, kCtrl), key(Key::KeypadEnter, kCtrl)}) {
        auto app = page_with_text("ab");
        edit(*app, 2, 2);
        std::vector<InputEvent> events{end, key(key_of('t'))};
        text_edit_events(*app, events, 1, kClip);
        EXPECT_FALSE(app->text_edit);
        EXPECT_TRUE(events[0].consumed);
        EXPECT_FALSE(events[1].consumed) << "the session is over: the next key is a shortcut's";
        // Ctrl+Enter ends the session without putting in a line break, and a box that has text
        // stays when its session ends.
        EXPECT_EQ(box_of(*app).text, "ab");
    }
}

TEST(TextKeys, TheSessionEndsWhenTheToolOrTheSelectionChanges) {
    FrameContext fx;
    // The same events serve all three parts of this test, which works only because none of the
    // calls may consume them.
    fx.events = typing("q");
    // A text field of the panels has the keys: nothing happens to the session.
    auto app = page_state(400, 300);
    app->current_tool = Tool::Text;
    click(*app, {60, 60});
    fx.text_field_focused = true;
    // This takes the whole frame, unlike text_edit_events, so it can weigh the focus and end a
    // session that no longer fits the tool or the current layer before any key is used.
    text_edit_keys(*app, fx);
    EXPECT_TRUE(app->text_edit);
    EXPECT_FALSE(fx.events[0].consumed);
    fx.text_field_focused = false;

    app->current_tool = Tool::Move;
    text_edit_keys(*app, fx);
    EXPECT_FALSE(app->text_edit);
    EXPECT_EQ(app->doc.layers.size(), 1u) << "the unused box is gone";
    EXPECT_FALSE(fx.events[0].consumed);

    app = page_with_text("ab");
    edit(*app, 0, 0);
    // The tool is still Text here; making another layer current is enough to end the session. This
    // box has text, so unlike the empty one above it is kept.
    app->doc.current_layer = app->doc.layers.front().id;
    text_edit_keys(*app, fx);
    EXPECT_FALSE(app->text_edit);
    EXPECT_EQ(box_of(*app).text, "ab");
}

TEST(TextPointer, PressDragAndShiftSelectWithTheMouse) {
    auto app = page_with_text("hello world");
    const ShapeObject box = box_of(*app);
    // A press on a text opens the session by itself, with no click before it, and sets the anchor
    // at stop 1. Dragging then moves only the caret, and 1 to 5 covers "ello".
    act(*app, CanvasStep::DragStart, Tool::Text, stop_point(box, 1));
    ASSERT_TRUE(app->text_edit);
    EXPECT_EQ(app->text_edit->state, TextEditSession::MouseSelecting);
    EXPECT_EQ(app->doc.current_layer, text_layer(*app));
    act(*app, CanvasStep::Drag, Tool::Text, stop_point(box, 5));
    act(*app, CanvasStep::DragStop, Tool::Text, stop_point(box, 5));
    EXPECT_EQ(app->text_edit->state, TextEditSession::Typing);
    EXPECT_EQ(selected_text(*app), "ello");
    // Shift and a click extend from the anchor.
    click(*app, stop_point(box, 8), kShift);
    // The anchor is still at 1 from the drag, so the caret at 8 makes the selection run from 1 to
    // 8.
    EXPECT_EQ(selected_text(*app), "ello wo");
    // A drag starting off every text does nothing.
    act(*app, CanvasStep::DragStart, Tool::Text, {350, 280});
    EXPECT_EQ(selected_text(*app), "ello wo");
    // A click at such a point would create a box, but a drag must not, and the open session keeps
    // its selection.
    EXPECT_EQ(app->doc.layers.size(), 2u);
}

TEST(TextPointer, DoubleClicksSelectAWordAndOpenTextsFromTheMoveTool) {
    auto app = page_with_text("foo_bar baz");
    const ShapeObject box = box_of(*app);
    // A real double click is preceded by a single one, so the session is already open when the
    // second step arrives. The underscore counts as part of the word.
    click(*app, stop_point(box, 5));  // on the b of bar
    act(*app, CanvasStep::DoubleClick, Tool::Text, stop_point(box, 5));
    EXPECT_EQ(selected_text(*app), "foo_bar");

    app = page_with_text("foo bar");
    app->current_tool = Tool::Move;
    // From the Move tool a double click opens the text with the caret at the point and selects no
    // word, so caret and anchor are equal.
    act(*app, CanvasStep::DoubleClick, Tool::Move, stop_point(box_of(*app), 4));
    EXPECT_EQ(app->current_tool, Tool::Text);
    ASSERT_TRUE(app->text_edit);
    EXPECT_EQ(app->text_edit->caret, 4u);
    EXPECT_EQ(app->text_edit->anchor, 4u);
    EXPECT_FALSE(app->text_edit->created_here);
    EXPECT_EQ(app->doc.current_layer, text_layer(*app));
    act(*app, CanvasStep::DoubleClick, Tool::Move, {390, 290});  // off the text: nothing
    EXPECT_TRUE(app->text_edit);
}

TEST(TextPointer, AClickOnAnotherBoxMovesTheSessionThere) {
    auto app = page_with_text("first");
    // A copy, because the next click adds a layer and may move the list in memory.
    const ShapeObject first = box_of(*app);
    click(*app, {300, 250});  // a new box far from the first
    const LayerId created = text_layer(*app);
    click(*app, stop_point(first, 2));
    ASSERT_TRUE(app->text_edit);
    // Once the unused box is gone, the first text is the last layer again. The id from before the
    // click tells the two apart.
    EXPECT_EQ(app->text_edit->layer, app->doc.layers.back().id);
    EXPECT_NE(app->text_edit->layer, created);
    EXPECT_EQ(app->doc.layers.size(), 2u) << "the unused new box is gone";
    EXPECT_TRUE(app->doc.undo.empty()) << "with its creation step";
    EXPECT_EQ(app->text_edit->caret, 2u);
}

TEST(TextPointer, ATurnedBoxIsHitWhereItIsDrawn) {
    auto app = page_with_text("a long line of text", 90);
    const ShapeObject& box = box_of(*app);
    const auto [w, h] = text_box_size(box);
    // The centre of the unturned box, which is also the point it turns about.
    const PointF centre{40 + w / 2, 40 + h / 2};
    // At 90 degrees the length runs down the page, so a point w / 2 - 4 below the centre is just
    // inside the far end. The same distance to the right is outside, because half the height is
    // far less than half the width.
    EXPECT_TRUE(is_text_object_at(*app, {centre.x, centre.y + w / 2 - 4})) << "along the turned length";
    EXPECT_FALSE(is_text_object_at(*app, {centre.x + w / 2 - 4, centre.y})) << "where the unturned box would be";
    app->doc.layers.back().visible = false;
    EXPECT_FALSE(is_text_object_at(*app, centre)) << "hidden layers are not hit";
}

TEST(TextPreview, CompositionShowsAtTheCaretUntilCommitted) {
    auto app = page_with_text("ab");
    edit(*app, 1, 1);
    feed(*app, {text_event("にほ", InputEvent::Kind::TextComposition)});
    EXPECT_EQ(box_of(*app).text, "ab") << "composed text is not typed yet";
    take_text_preview(*app);
    ASSERT_TRUE(app->text_preview);
    EXPECT_EQ(app->text_preview->second, "aにほb");
    ShapeObject scratch;
    // While a preview exists, the changed shape is built in scratch and the document's own box is
    // left alone.
    EXPECT_EQ(previewed_shape(*app, text_layer(*app), box_of(*app), scratch).text, "aにほb");

    feed(*app, {text_event("日本")});
    take_text_preview(*app);
    EXPECT_FALSE(app->text_preview);
    EXPECT_EQ(box_of(*app).text, "a日本b");
    // The addresses are compared: without a preview the document's shape is returned itself and
    // not a copy in scratch.
    EXPECT_EQ(&previewed_shape(*app, text_layer(*app), box_of(*app), scratch), &box_of(*app));
}

TEST(TextPreview, TheHoveredFontShowsOnTheSelectedTextAndInItsTexture) {
    // The fake keeps its uploads in static state shared by the tests, so it has to be emptied
    // before any are counted.
    FakeGpu::reset();
    auto app = page_with_text("ab");
    app->doc.current_layer = text_layer(*app);
    const TextureBackend gpu = FakeGpu::backend();
    refresh_layer_textures(*app, gpu);
    // Taken after a first refresh, so that the initial upload of each layer is not mistaken for a
    // redraw.
    const size_t uploads = FakeGpu::uploads.size();

    // A published family holds for one take only. The panel has to publish it in each frame it is
    // hovered, and the next take without one clears the preview and redraws the text.
    publish_hovered_font("Some Family");
    take_text_preview(*app);
    ASSERT_TRUE(app->font_preview);
    EXPECT_EQ(app->font_preview->second, "Some Family");
    EXPECT_EQ(box_of(*app).style.font, "") << "the style is not changed";
    refresh_layer_textures(*app, gpu);
    EXPECT_GT(FakeGpu::uploads.size(), uploads) << "drawn in the hovered family";

    take_text_preview(*app);  // nothing hovered any more
    EXPECT_FALSE(app->font_preview);
    const size_t before = FakeGpu::uploads.size();
    refresh_layer_textures(*app, gpu);
    EXPECT_GT(FakeGpu::uploads.size(), before) << "back to its own font";

    // The preview belongs to the current layer if that is a text; with a picture current there is
    // nothing to show a font on.
    app->doc.current_layer = app->doc.layers.front().id;  // a picture layer
    publish_hovered_font("");
    take_text_preview(*app);
    EXPECT_FALSE(app->font_preview);
}

TEST(TextPreview, TypedTextReachesTheLayerTextureInTheSameFrame) {
    FakeGpu::reset();
    auto app = page_state(400, 300);
    app->current_tool = Tool::Text;
    click(*app, {50, 50});
    const TextureBackend gpu = FakeGpu::backend();
    refresh_layer_textures(*app, gpu);
    // The right edge of the box while still empty, measured after a refresh because layer_rects is
    // brought up to date there.
    const float empty_width = app->layer_rects.at(text_layer(*app)).rect.right;
    type(*app, "Hello");
    refresh_layer_textures(*app, gpu);
    EXPECT_GT(app->layer_rects.at(text_layer(*app)).rect.right, empty_width + 40);
}

TEST(TextOverlay, TheSelectionIsOneQuadPerLineAndTheCaretBlinks) {
    ShapeObject box;
    box.tool = Tool::Text;
    box.a = {10, 20};
    box.text = "ab\ncde";
    const TextBoxMetrics m = text_box_metrics(box);
    // Stops 1 to 4 of "ab\ncde" cover "b", the line break and "c", which gives one quad on each
    // line.
    const auto quads = text_selection_quads(m, 1, 4);
    ASSERT_EQ(quads.size(), 2u);
    const auto stop_x = [&](size_t i) { return m.origin.x + m.caret_stops[i].x; };
    EXPECT_FLOAT_EQ(quads[0][0].x, stop_x(1));
    // A selected line break has no width of its own, so the first quad is drawn 0.3 of a line
    // height past the end of its text. The second line ends inside the selection and stops exactly
    // at its caret stop.
    EXPECT_FLOAT_EQ(quads[0][1].x, stop_x(2) + 0.3f * m.line_height) << "the line break is selected";
    EXPECT_FLOAT_EQ(quads[0][0].y, m.origin.y);
    // Corners 0 and 1 are the two ends of the top edge and corner 2 lies on the bottom edge, so
    // the quad is one line height tall.
    EXPECT_FLOAT_EQ(quads[0][2].y, m.origin.y + m.line_height);
    EXPECT_FLOAT_EQ(quads[1][0].x, stop_x(3));
    EXPECT_FLOAT_EQ(quads[1][1].x, stop_x(4));
    EXPECT_FLOAT_EQ(quads[1][0].y, m.origin.y + m.line_height);
    EXPECT_TRUE(text_selection_quads(m, 2, 2).empty());

    box.angle = 90;
    const TextBoxMetrics turned = text_box_metrics(box);
    const auto q = text_selection_quads(turned, 0, 1);
    ASSERT_EQ(q.size(), 1u);
    // After a quarter turn the top edge has no horizontal extent left. Its y grows from the first
    // corner to the second, which is clockwise with y pointing down.
    EXPECT_NEAR(q[0][1].x - q[0][0].x, 0, 1e-3) << "a turned line runs down the page";
    EXPECT_GT(q[0][1].y, q[0][0].y);

    struct Case {
        double time, last_edit;
        bool shown;
    };
    // At 0.2, 1.2 and 2.1 seconds after the last edit the caret shows, at 1.6 and 1.75 it does
    // not: on early in each second and off late in it.
    const Case cases[] = {{5.2, 5.0, true}, {6.2, 5.0, true}, {6.6, 5.0, false}, {7.1, 5.0, true}, {1.75, 0, false}};
    for (const Case& c : cases) EXPECT_EQ(text_caret_visible(c.time, c.last_edit), c.shown) << c.time;
}

}  // namespace
}  // namespace bw
