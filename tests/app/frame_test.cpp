/*
 * Calls the steps of a frame one at a time, with no window, on an application state and a
 * FrameContext filled in by hand. Input goes in through the context's time, size, buttons and
 * events; what a step wants from the window comes back in `fx.requests` and `fx.repaint_in`.
 * Whatever must outlast a frame, such as the last title sent or the saved preferences, lives in
 * the state. Many tests therefore call a step several times on one state, and each call relies on
 * what the earlier ones left there.
 */
#include "app/shell/frame.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/commands/full_screen.h"
#include "app/state/unsaved_work.h"
#include "core/model/fingerprint.h"
#include "core/model/undo_history.h"

namespace bw {
namespace {

InputEvent close_event() {
    InputEvent e;
    e.kind = InputEvent::Kind::CloseRequest;
    return e;
}

Layer pixel_layer(LayerId id) {
    Layer l;
    l.id = id;
    l.name = "Fundo";
    l.content = PixelContent{};
    return l;
}

// A state whose current document has a 4 × 4 page with one layer, as after opening a file.
std::unique_ptr<AppState> opened_state() {
    auto app = make_app_state(default_preferences());
    app->doc.width = app->doc.height = 4;
    app->doc.layers.push_back(pixel_layer(1));
    // Taken after the layer is added: a baseline of the empty layer list would differ from the
    // document's fingerprint, and the state would count as having unsaved work from the start.
    app->baseline_layers_hash = layers_fingerprint(app->doc);
    return app;
}

TEST(FrameState, StartsWithOneEmptyDocument) {
    Config prefs = default_preferences();
    prefs.eraser_size = 0.0f;  // the load limits do not apply to a record made in code
    prefs.eraser_opacity = 250.0f;
    prefs.sel_shape = 2;
    // Shape 2 is accepted as it is, while mode 7 falls back to 0 below.
    prefs.sel_mode = 7;
    const auto app = make_app_state(prefs);
    EXPECT_EQ(app->doc.width, 0u);
    ASSERT_EQ(app->docs.size(), 1u);
    EXPECT_FALSE(app->docs[0].has_value()) << "the only slot is the working copy's";
    EXPECT_TRUE(app->side_panel_visible);
    EXPECT_TRUE(app->fit_view);
    EXPECT_TRUE(app->status_text.empty());
    // The state's tool fields are brought into range, 0 up to 1 and 250 down to 100, while the
    // preferences record keeps the values it was given.
    EXPECT_EQ(app->eraser_size, 1.0f);
    EXPECT_EQ(app->eraser_opacity, 100.0f);
    EXPECT_EQ(app->sel_shape, 2);
    EXPECT_EQ(app->sel_mode, 0);
    EXPECT_EQ(app->current_tool, Tool::Move);
    EXPECT_EQ(app->prefs, prefs);
    EXPECT_EQ(app->saved_prefs, prefs);
}

TEST(FrameState, QueuedInputLeavesOnePerFrameInOrder) {
    auto app = make_app_state(default_preferences());
    for (char c : {'a', 'b'}) {
        InputEvent e;
        e.key = key_of(c);
        app->input_queue.push_back(e);
    }
    EXPECT_EQ(inject_queued_input(*app)->key, key_of('a'));
    EXPECT_EQ(inject_queued_input(*app)->key, key_of('b'));
    // An empty queue gives an empty optional, so a frame without queued input needs no check
    // beforehand.
    EXPECT_FALSE(inject_queued_input(*app).has_value());
}

TEST(FrameState, DeselectKeepsTheSelectionForUndoWithoutUnsavedWork) {
    auto app = opened_state();
    SelectionMask sel;
    sel.width = sel.height = 4;
    // One byte for each pixel of the 4 × 4 page, so the selection matches the page in size.
    sel.mask.assign(16, 255);
    app->doc.selection = sel;
    const uint64_t revision = app->doc.revision;
    deselect_with_undo(*app);
    EXPECT_FALSE(app->doc.selection.has_value());
    ASSERT_TRUE(app->doc.previous_selection.has_value());
    // The revision stays put because unsaved work is judged by it: clearing a selection must not
    // make the program ask about saving.
    EXPECT_EQ(app->doc.revision, revision);
    EXPECT_FALSE(current_has_unsaved_work(*app));
    // The undo step exists even though the revision did not move, so undo cannot be inferred from
    // the revision alone.
    ASSERT_TRUE(apply_undo(app->doc));
    EXPECT_TRUE(app->doc.selection.has_value());
}

TEST(UnsavedWork, Cases) {
    struct Case {
        const char* name;
        uint32_t width, height;
        size_t layers;
        uint64_t revision;
        std::optional<uint64_t> layered;
        bool dismissed;
        bool expected;
    };
    // A page of 0 × 0 never counts, even at revision 3. One layer counts once the revision leaves
    // the saved one. Two layers count even unedited, unless the layered file holds this revision
    // (0 against 0). Dismissal overrides both an edit and the extra layer.
    const Case cases[] = {
        {"empty start document", 0, 0, 1, 0, std::nullopt, false, false},
        {"empty page, edited", 0, 0, 1, 3, std::nullopt, false, false},
        {"page unchanged", 4, 4, 1, 0, std::nullopt, false, false},
        {"page edited", 4, 4, 1, 3, std::nullopt, false, true},
        {"two layers never kept in a layered file", 4, 4, 2, 0, std::nullopt, false, true},
        {"two layers saved layered", 4, 4, 2, 0, 0, false, false},
        {"changes dismissed", 4, 4, 2, 3, std::nullopt, true, false},
    };
    for (const Case& c : cases) {
        Document doc;
        doc.width = c.width;
        doc.height = c.height;
        for (size_t i = 0; i < c.layers; ++i) doc.layers.push_back(pixel_layer(i + 1));
        doc.revision = c.revision;
        // The document's fingerprint and the recorded one are both 0 here, so the layer comparison
        // stays out of the table and the other columns decide.
        EXPECT_EQ(has_unsaved_work(doc, 0, {0, 0, c.layered, c.dismissed}), c.expected) << c.name;
    }
    // Same revision, other layers (an undo past the save point brings the revision back).
    Document doc;
    doc.width = doc.height = 4;
    doc.layers.push_back(pixel_layer(1));
    // Revision 0 matches the recorded 0, but fingerprint 7 against 6 shows that the layers differ,
    // and that alone is enough.
    EXPECT_TRUE(has_unsaved_work(doc, 7, {0, 6, std::nullopt, false}));
}

TEST(CloseRequest, InterceptedOnlyWhileWorkWouldBeLost) {
    auto app = make_app_state(default_preferences());
    FrameContext fx;
    fx.events.push_back(close_event());
    // The event stays in `fx` unconsumed, which is why the same context can serve the next check.
    EXPECT_FALSE(intercept_close(*app, fx)) << "an empty document closes at once";
    EXPECT_FALSE(fx.requests.cancel_close);

    app = opened_state();
    // Moves the document off the revision it was opened with, which is what makes it unsaved.
    app->doc.revision = 1;
    EXPECT_TRUE(intercept_close(*app, fx));
    EXPECT_TRUE(fx.requests.cancel_close);
    EXPECT_TRUE(fx.events[0].consumed);
    ASSERT_TRUE(app->pending_action.has_value());
    // The close is held back, not lost: it waits as a pending Quit action.
    EXPECT_EQ(app->pending_action->kind, DocumentAction::Kind::Quit);

    // A new context, since the close event in `fx` is already consumed.
    FrameContext again;
    again.events.push_back(close_event());
    // The document is still at revision 1, so only the confirmation can let this close through.
    app->close_confirmed = true;
    EXPECT_FALSE(intercept_close(*app, again)) << "closing was confirmed";

    FrameContext none;
    // With the confirmation withdrawn and the work still unsaved, the false result can come only
    // from there being no close event.
    app->close_confirmed = false;
    EXPECT_FALSE(intercept_close(*app, none)) << "no close requested";
}

TEST(CloseRequest, ChangesInAnotherTabAreNotLost) {
    auto app = make_app_state(default_preferences());  // the current document is empty
    DocumentRecord parked;
    parked.doc.width = parked.doc.height = 8;
    parked.doc.revision = 2;
    // Goes in before the empty slot that stands for the working copy. That slot moves from index 0
    // to 1, so `current_doc` has to follow it; otherwise the parked record would be taken for the
    // current document.
    app->docs.insert(app->docs.begin(), std::move(parked));
    app->current_doc = 1;
    FrameContext fx;
    fx.events.push_back(close_event());
    EXPECT_TRUE(intercept_close(*app, fx));
    EXPECT_TRUE(fx.requests.cancel_close);
}

TEST(Frame, StaleSelectionIsDropped) {
    auto app = opened_state();
    SelectionMask sel;
    // A 2 × 2 mask on a 4 × 4 page: a selection is stale when its size is not the page's.
    sel.width = sel.height = 2;
    sel.mask.assign(4, 255);
    app->doc.selection = sel;
    drop_stale_selection(*app);
    EXPECT_FALSE(app->doc.selection.has_value());
}

TEST(StatusLine, ShowsForSixSecondsAndRepaintsMeanwhile) {
    auto app = make_app_state(default_preferences());
    set_status(*app, "Imagem fechada.", 100.0);
    EXPECT_TRUE(status_visible(*app, 100.0));
    EXPECT_TRUE(status_visible(*app, 105.999));
    // The end is exclusive: a text set at 100 shows while less than six seconds have passed, so
    // 105.999 is in and 106 is out.
    EXPECT_FALSE(status_visible(*app, 106.0));

    FrameContext fx;
    fx.time = 100.0;
    refresh_status(*app, fx);
    EXPECT_EQ(fx.repaint_in, 0.0) << "a text set in this frame shows in the next one at once";
    // A fresh context before each call, so that `repaint_in` comes from that call alone.
    fx = {};
    fx.time = 101.0;
    refresh_status(*app, fx);
    // Five seconds remain, but the wait is capped at half a second.
    EXPECT_EQ(fx.repaint_in, 0.5);
    fx = {};
    fx.time = 105.8;
    refresh_status(*app, fx);
    // Only 0.2 s remain, less than the half-second step, so the remainder is used. It is compared
    // with a tolerance because 106 − 105.8 is not exact in binary.
    EXPECT_NEAR(fx.repaint_in, 0.2, 1e-9) << "wakes exactly when the text is due to go";
    fx = {};
    fx.time = 106.0;
    refresh_status(*app, fx);
    EXPECT_TRUE(std::isinf(fx.repaint_in)) << "no frames once the hint is back";
}

TEST(StatusLine, PendingTextsAreStampedWithTheFrameTime) {
    auto app = make_app_state(default_preferences());
    app->doc.message = "Nada mudou.";
    FrameContext fx;
    fx.time = 42.0;
    refresh_status(*app, fx);
    EXPECT_EQ(app->status_text, "Nada mudou.");
    EXPECT_EQ(app->status_time, 42.0);
    // The message is taken out of the document when it is stamped. Left there, it would get a new
    // time in every frame and never run out.
    EXPECT_FALSE(app->doc.message.has_value());
}

TEST(WindowTitle, FollowsTheDocumentsFileAndIsSentOnce) {
    auto app = make_app_state(default_preferences());
    FrameContext fx;
    update_window_title(*app, fx);
    EXPECT_EQ(fx.requests.title, "Brushwright");
    fx = {};
    update_window_title(*app, fx);
    // The context was just reset, so the memory of the last title sent must be in the state.
    EXPECT_FALSE(fx.requests.title.has_value()) << "the same title is not sent again";
    app->doc_path = std::filesystem::path("/tmp/notas/página 1.bwnb");
    update_window_title(*app, fx);
    // Only the file name enters the title, without its folder.
    EXPECT_EQ(fx.requests.title, "Brushwright — página 1.bwnb");
    app->doc_path = std::filesystem::path("/tmp/foto\xff.png");  // not UTF-8, as a file name may be
    update_window_title(*app, fx);
    // The byte 0xFF cannot occur in UTF-8, so it is replaced by U+FFFD and the title stays valid
    // text.
    EXPECT_EQ(fx.requests.title, "Brushwright — foto\uFFFD.png");
}

TEST(WindowSize, RecordedRoundedUnlessFullScreenOrNarrow) {
    auto app = make_app_state(default_preferences());
    FrameContext fx;
    fx.inner_width = 1234.6f;
    fx.inner_height = 700.2f;
    track_window_size(*app, fx);
    ASSERT_TRUE(app->prefs.window_size.has_value());
    // Rounded to the nearest whole point: 1234.6 becomes 1235 and 700.2 becomes 700.
    EXPECT_EQ((*app->prefs.window_size)[0], 1235.0f);
    EXPECT_EQ((*app->prefs.window_size)[1], 700.0f);

    fx.inner_width = 90.0f;
    track_window_size(*app, fx);
    EXPECT_EQ((*app->prefs.window_size)[0], 1235.0f) << "a window narrower than 100 points is not recorded";
    fx.inner_width = 1920.0f;
    // A width of 1920 would be recorded otherwise, so this flag alone prevents it.
    app->full_screen = true;
    track_window_size(*app, fx);
    EXPECT_EQ((*app->prefs.window_size)[0], 1235.0f) << "nor one in full screen";
}

TEST(PreferencesSave, WaitsForTheButtonsAndWritesOncePerChange) {
    auto app = make_app_state(default_preferences());  // no preferences path: nothing on disk
    FrameContext fx;
    EXPECT_FALSE(save_preferences_if_changed(*app, fx)) << "nothing changed";
    app->eraser_size = 55.0f;  // a tool option changed by its panel
    fx.buttons_down = kButtonPrimary;
    EXPECT_FALSE(save_preferences_if_changed(*app, fx)) << "a drag is still going on";
    // The copy from the tool fields to the preferences happens even when the save is put off, so a
    // drag updates the record continuously but is written once, after the release.
    EXPECT_EQ(app->prefs.eraser_size, 55.0f) << "the tool setting is copied every frame";
    fx.buttons_down = 0;
    EXPECT_TRUE(save_preferences_if_changed(*app, fx));
    // Bringing `saved_prefs` level with `prefs` is what makes the next call report nothing to do.
    EXPECT_EQ(app->saved_prefs, app->prefs);
    EXPECT_FALSE(save_preferences_if_changed(*app, fx));
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

TEST(FullScreen, EntersAndLeavesWithTheWindow) {
    auto app = make_app_state(default_preferences());
    // It starts out true, so it is cleared here to show that entering full screen turns it on.
    app->fit_view = false;
    FrameContext fx;
    fx.time = 7.0;
    // The last argument is the mode wanted: the request sent to the window equals it in both
    // calls.
    toggle_full_screen(*app, fx, true);
    EXPECT_TRUE(app->full_screen);
    EXPECT_TRUE(app->fit_view);
    EXPECT_EQ(fx.requests.full_screen, true);
    EXPECT_EQ(app->status_text, "Tela cheia. ESC volta.");
    EXPECT_EQ(app->status_time, 7.0);
    toggle_full_screen(*app, fx, false);
    EXPECT_EQ(fx.requests.full_screen, false);
    EXPECT_EQ(app->status_text, "Janela normal.");
}

TEST(FullScreen, WindowSizeIsNotRecordedMeanwhile) {
    auto app = make_app_state(default_preferences());
    FrameContext fx;
    fx.inner_width = 1920;
    fx.inner_height = 1080;
    // The state's own flag is still false here; the report from the window is enough by itself to
    // stop the recording.
    fx.full_screen = true;  // the window layer already reports the mode
    track_window_size(*app, fx);
    EXPECT_FALSE(app->prefs.window_size.has_value());
}

}  // namespace
}  // namespace bw
