// The capture chords: each starts its capture at its first exact press and is consumed, so
// nothing later in the frame sees it.
#include <gtest/gtest.h>

#include "app/capture/capture_app.h"

namespace bw {
namespace {

// Builds a key press as the frame would receive it, with `consumed` left at its default for the
// shortcuts to set.
InputEvent press(char key, Mods mods) {
    InputEvent e;
    e.kind = InputEvent::Kind::KeyDown;
    e.key = key_of(key);
    e.mods = mods;
    return e;
}

TEST(CaptureShortcuts, ChordsStartTheirCapturesExactly) {
    const Mods ctrl_shift{.ctrl = true, .shift = true};
    struct Case {
        InputEvent event;
        std::optional<CaptureKind> kind;  // the capture started, if any
        bool consumed;
    };
    // The modifiers have to match exactly: Alt on top of Ctrl+Shift+S, or W without Ctrl, starts
    // nothing. Such a press must stay unconsumed, or the handlers later in the frame, such as the
    // one for Ctrl+S, would lose it.
    const Case cases[] = {
        {press('s', ctrl_shift), CaptureKind::FullScreen, true},
        {press('w', ctrl_shift), CaptureKind::Region, true},
        {press('s', {.ctrl = true}), std::nullopt, false},  // Ctrl+S saves
        {press('s', {.ctrl = true, .shift = true, .alt = true}), std::nullopt, false},
        {press('w', {.shift = true}), std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.event.key));
        // A new state for each case, as a capture already under way would make the next request be
        // ignored.
        auto app = make_app_state(default_preferences());
        FrameContext fx;
        fx.events = {c.event};
        capture_shortcuts(*app, fx);
        EXPECT_EQ(fx.events[0].consumed, c.consumed);
        if (c.kind) {
            EXPECT_EQ(app->capture.flow.capture_state, CaptureState::Waiting);
            // Checked as well as the state, so a chord that starts the wrong capture fails.
            EXPECT_EQ(app->capture.flow.capture_kind, static_cast<uint32_t>(*c.kind));
        } else {
            EXPECT_EQ(app->capture.flow.capture_state, CaptureState::Idle);
        }
    }
}

TEST(CaptureShortcuts, AppListChordOpensTheList) {
    auto app = make_app_state(default_preferences());
    FrameContext fx;
    // The same chord twice within one frame, as two separate presses.
    fx.events = {press('a', {.ctrl = true, .shift = true}), press('a', {.ctrl = true, .shift = true})};
    capture_shortcuts(*app, fx);
    // Stays at `Loading` because nothing polls the list here.
    EXPECT_EQ(app->capture.flow.app_list.state, AppList::State::Loading);
    EXPECT_TRUE(fx.events[0].consumed);
    EXPECT_FALSE(fx.events[1].consumed) << "one press per frame";
}

}  // namespace
}  // namespace bw
