/*
 * Steps a capture through its states with a fake host and times passed in by hand. A start leaves
 * the flow waiting; the frame that reaches the delay hands a body to the host as the worker, and a
 * later frame collects its answer. Full-screen and window captures then end, while region and
 * colour ones leave a frozen screen open until their overlay gives a result. The app list has its
 * own worker and is polled separately. Nothing happens between calls, so the order of frames and
 * `run_thread` is part of each test.
 */
#include "app/capture/capture_flow.h"

#include <gtest/gtest.h>

#include "capture_fakes.h"

namespace bw {
namespace {

using test::FakeHost;

// Plain numbers as `start_capture` takes them and `capture_kind` keeps them; they have to stay
// equal to the `CaptureKind` values.
constexpr uint32_t kFull = 0, kWindow = 1, kRegion = 2, kColour = 3, kClip = 4;

TEST(CaptureFlow, StartSetsDelayMinimisingAndStatusByKind) {
    struct Case {
        uint32_t kind;
        bool pref;
        bool minimised;
        double delay;
        const char* status;
    };
    // The minimise preference decides for the full screen alone: region and clip minimise without
    // it, window and colour do not even with it. Minimising without a countdown brings a delay of
    // 0.7 s.
    const Case cases[] = {
        {kFull, false, false, 3.0, "Capturando em 3… ESC cancela."},
        {kFull, true, true, 3.0, "Capturando em 3… ESC cancela."},
        {kWindow, true, false, 0.0, "Capturando…"},
        {kRegion, false, true, 0.7, "Capturando…"},
        {kColour, true, false, 0.0, "Capturando…"},
        {kClip, false, true, 0.7, "Escolha a área no Windows. ESC cancela."},
    };
    for (const Case& c : cases) {
        FakeHost host;
        host.minimize_pref = c.pref;
        CaptureFlow flow;
        // Set as open by hand, so that the check below can see the start close it.
        flow.app_list.state = AppList::State::Loaded;
        start_capture(flow, host, c.kind, 5, 10.0);
        EXPECT_EQ(flow.capture_state, CaptureState::Waiting) << c.kind;
        EXPECT_EQ(flow.capture_minimised, c.minimised) << c.kind;
        EXPECT_EQ(host.minimises, c.minimised ? 1 : 0) << c.kind;
        EXPECT_DOUBLE_EQ(flow.capture_delay, c.delay) << c.kind;
        EXPECT_DOUBLE_EQ(flow.capture_started_at, 10.0);
        EXPECT_EQ(flow.capture_window_id, 5u);
        EXPECT_EQ(host.status, c.status) << c.kind;
        EXPECT_EQ(flow.app_list.state, AppList::State::Closed) << "the app list closes";
        // With no delay there is nothing left for Escape to cancel, so no watch is made.
        EXPECT_EQ(flow.escape_watch != nullptr, c.delay > 0) << c.kind;
    }
}

TEST(CaptureFlow, FullScreenCountsDownThenOpensAnOpaqueImage) {
    FakeHost host;
    CaptureFlow flow;
    start_capture(flow, host, kFull, 0, 0.0);
    // 2.75 s remain, which rounds up to the digit 3. The size follows the part of the current
    // second that is left: 110 + 60 × 0.75 = 155.
    capture_frame(flow, host, 0.25);
    ASSERT_EQ(host.countdowns.size(), 1u);
    EXPECT_EQ(host.countdowns[0].digit, 3u);
    EXPECT_FLOAT_EQ(host.countdowns[0].size, 110 + 60 * 0.75f);
    EXPECT_EQ(host.status, "Capturando em 3… ESC cancela.");
    EXPECT_DOUBLE_EQ(host.repaint, 0.1);
    // 1.5 s remain and round up to 2; at 2.9 the last 0.1 s still shows 1, so the countdown has no
    // 0.
    capture_frame(flow, host, 1.5);
    EXPECT_EQ(host.status, "Capturando em 2… ESC cancela.");
    capture_frame(flow, host, 2.9);
    EXPECT_EQ(host.status, "Capturando em 1… ESC cancela.");
    EXPECT_EQ(host.countdowns.back().digit, 1u);
    const size_t shown = host.countdowns.size();
    // Reaching the delay exactly is enough: this frame starts the worker and draws no digit.
    capture_frame(flow, host, 3.0);
    EXPECT_EQ(host.countdowns.size(), shown) << "no countdown once the time is up";
    EXPECT_EQ(flow.capture_state, CaptureState::Running);
    EXPECT_EQ(host.status, "Capturando…");
    ASSERT_EQ(host.threads.size(), 1u);

    // The body is still queued, so the frame finds no answer and has to leave the state alone.
    capture_frame(flow, host, 3.1);
    EXPECT_EQ(flow.capture_state, CaptureState::Running) << "no result yet";
    host.run_thread();
    EXPECT_EQ(host.clock->sleeps.at(0), 0.4) << "the worker lets the window get out of the way";
    capture_frame(flow, host, 3.6);
    EXPECT_EQ(flow.capture_state, CaptureState::Idle);
    ASSERT_EQ(host.added.size(), 1u);
    EXPECT_EQ(host.added[0].name, "Tela Cheia");
    EXPECT_EQ(host.added[0].image.width, 8u);
    EXPECT_EQ(host.added[0].image.data[3], 255) << "transparent source pixels arrive opaque";
    // The preference is off and nothing was minimised, so there is nothing to restore.
    EXPECT_EQ(host.restores, 0);
}

TEST(CaptureFlow, RequestWhileBusyIsIgnoredAndClearsTheEyedropperTarget) {
    FakeHost host;
    CaptureFlow flow;
    start_capture(flow, host, kFull, 0, 0.0);
    // Set after the first start, so the 0 below can only come from the refused request. Otherwise
    // a later colour could go to a target whose request was dropped.
    host.target = 42;
    start_capture(flow, host, kColour, 0, 1.0);
    EXPECT_EQ(flow.capture_kind, kFull);
    EXPECT_DOUBLE_EQ(flow.capture_started_at, 0.0);
    EXPECT_EQ(host.target, 0u);

    // An open picker counts as busy although the state is `Idle`, so a check of the state alone
    // would let a second capture in.
    CaptureFlow picking;
    picking.screen_picker = ScreenPicker{};
    host.target = 42;
    start_capture(picking, host, kFull, 0, 1.0);
    EXPECT_EQ(picking.capture_state, CaptureState::Idle);
    EXPECT_EQ(host.target, 0u);
    // Opening the app list is refused for the same reason.
    open_app_list(picking, host);
    EXPECT_EQ(picking.app_list.state, AppList::State::Closed);
}

TEST(CaptureFlow, EscapeDuringTheDelayCancelsAndRestores) {
    // Escape can come from the program's own window or from the global watch, and either has to
    // cancel. The global one matters here because the main window is minimised.
    for (bool global : {false, true}) {
        FakeHost host;
        CaptureFlow flow;
        host.minimize_pref = true;
        start_capture(flow, host, kFull, 0, 0.0);
        (global ? host.escape_global : host.escape_in_main) = true;
        capture_frame(flow, host, 1.0);
        EXPECT_EQ(flow.capture_state, CaptureState::Idle) << global;
        EXPECT_EQ(host.restores, 1) << global;
        EXPECT_EQ(host.status, "Captura cancelada.") << global;
        // The cancel came at 1 s of 3, before any worker was handed over.
        EXPECT_TRUE(host.threads.empty());
        EXPECT_EQ(flow.escape_watch, nullptr);
    }
}

TEST(CaptureFlow, EscapeOnceTheWorkerRunsChangesNothing) {
    FakeHost host;
    CaptureFlow flow;
    start_capture(flow, host, kWindow, 3, 0.0);
    // A window capture has no delay, so a frame at the starting time itself already starts the
    // worker.
    capture_frame(flow, host, 0.0);
    ASSERT_EQ(flow.capture_state, CaptureState::Running);
    host.escape_in_main = true;
    capture_frame(flow, host, 0.1);
    EXPECT_EQ(flow.capture_state, CaptureState::Running);
}

TEST(CaptureFlow, WorkerThatDiesOrCannotStartEndsAsFailure) {
    // Both ways of losing the worker have to end alike. A refused start ends within the same
    // frame; a body that was dropped is noticed by the next frame, which must not wait for ever
    // for an answer.
    for (bool can_start : {true, false}) {
        FakeHost host;
        CaptureFlow flow;
        host.threads_start = can_start;
        host.minimize_pref = true;
        start_capture(flow, host, kFull, 0, 0.0);
        host.target = 9;
        capture_frame(flow, host, 3.0);
        if (can_start) {
            host.kill_thread();
            capture_frame(flow, host, 3.1);
        }
        EXPECT_EQ(flow.capture_state, CaptureState::Idle) << can_start;
        // The status line gets the short text and `capture_error` the longer reason.
        EXPECT_EQ(host.status, "A captura falhou.");
        EXPECT_EQ(flow.capture_error, "A captura parou sem resposta.");
        // The eyedropper target is cleared on failure even though this was a full-screen capture.
        EXPECT_EQ(host.target, 0u);
        EXPECT_EQ(host.restores, 1);
    }
}

TEST(CaptureFlow, FailureTextReplacesTheOlderOne) {
    FakeHost host;
    // An empty list is a successful answer, not a failed call, so the flow needs its own message
    // for it.
    host.script->monitors = std::vector<platform::Monitor>{};
    CaptureFlow flow;
    flow.capture_error = "older";
    start_capture(flow, host, kFull, 0, 0.0);
    capture_frame(flow, host, 3.0);
    host.run_thread();
    capture_frame(flow, host, 3.1);
    EXPECT_EQ(flow.capture_error, "Nenhum monitor encontrado.");
    EXPECT_EQ(host.status, "A captura falhou.");
}

// Runs a region capture up to the frozen screen.
void freeze_region(FakeHost& host, CaptureFlow& flow) {
    // The frame at 0.7 meets the region's delay and starts the worker; the one at 0.8 takes its
    // answer. If the grab fails, no picker is open afterwards, so callers check for it.
    start_capture(flow, host, kRegion, 0, 0.0);
    capture_frame(flow, host, 0.7);
    host.run_thread();
    capture_frame(flow, host, 0.8);
}

TEST(CaptureFlow, RegionKeepsTheWindowMinimisedUntilTheOverlayCloses) {
    FakeHost host;
    // Red is 10 × row + column, so each pixel of the 8 × 6 screen tells where it came from: column
    // 6 of row 4 holds 46.
    host.script->grab_rect = [](int32_t, int32_t, uint32_t w, uint32_t h) -> Result<PixelBuffer> {
        RgbaImage img(w, h);
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) img.pixel(x, y)[0] = static_cast<uint8_t>(10 * y + x);
        return img;
    };
    CaptureFlow flow;
    freeze_region(host, flow);
    ASSERT_TRUE(flow.screen_picker);
    EXPECT_EQ(flow.screen_picker->picker_mode, 0);
    // The worker is done, but the window must stay away while the user chooses on the frozen
    // screen.
    EXPECT_EQ(host.restores, 0);
    EXPECT_EQ(host.status, "Arraste para escolher a área. ESC cancela.");

    // The host's default result means no choice yet, so the overlay is shown again on the next
    // frame.
    capture_frame(flow, host, 0.9);
    EXPECT_EQ(host.region_shown, 1);
    EXPECT_TRUE(flow.screen_picker) << "still choosing";

    // The area reaches from column 6 to 16 and row 4 to 14. Cut at 8 and 6 it leaves 2 × 2 pixels,
    // the first 46 and the last, at column 7 of row 5, 57.
    host.region_result = {OverlayResult::Kind::Area, {6, 4, 10, 10}, 0};
    capture_frame(flow, host, 1.0);
    EXPECT_FALSE(flow.screen_picker);
    // The texture the overlay made is released exactly once when the picker closes.
    EXPECT_EQ(host.released, std::vector<uint64_t>{77});
    EXPECT_EQ(host.restores, 1);
    ASSERT_EQ(host.added.size(), 1u);
    EXPECT_EQ(host.added[0].name, "Janela");
    const RgbaImage& crop = host.added[0].image;
    EXPECT_EQ(crop.width, 2u) << "cut to the 8 × 6 image";
    EXPECT_EQ(crop.height, 2u);
    EXPECT_EQ(crop.pixel(0, 0)[0], 46);
    EXPECT_EQ(crop.pixel(1, 1)[0], 57);
    EXPECT_EQ(crop.pixel(1, 1)[3], 255);
}

TEST(CaptureFlow, RegionCancelledOrEmptyReportsCancelled) {
    // An area starting at column 8 of an image 8 wide has nothing left after the cut, so it ends
    // like a cancel instead of adding an empty image.
    const OverlayResult results[] = {
        {OverlayResult::Kind::Cancelled, {}, 0},
        {OverlayResult::Kind::Area, {8, 0, 5, 5}, 0},  // entirely right of the image
    };
    for (const OverlayResult& r : results) {
        FakeHost host;
        CaptureFlow flow;
        freeze_region(host, flow);
        host.region_result = r;
        capture_frame(flow, host, 1.0);
        EXPECT_FALSE(flow.screen_picker);
        EXPECT_TRUE(host.added.empty());
        EXPECT_EQ(host.status, "Captura cancelada.");
        EXPECT_EQ(host.restores, 1);
    }
}

TEST(CaptureFlow, RegionWhoseGrabFailsRestoresAtOnce) {
    FakeHost host;
    host.script->grab_rect = [](int32_t, int32_t, uint32_t, uint32_t) -> Result<PixelBuffer> {
        return fail("BadMatch");
    };
    CaptureFlow flow;
    freeze_region(host, flow);
    EXPECT_FALSE(flow.screen_picker);
    // No overlay will open, so the window comes back now rather than when one closes.
    EXPECT_EQ(host.restores, 1);
    // The system's own error is kept as a detail behind the general text.
    EXPECT_EQ(flow.capture_error, std::string(kCaptureDenied) + " (detalhe: BadMatch)");
}

TEST(CaptureFlow, ColourPickDeliversOrCancels) {
    for (bool pick : {true, false}) {
        FakeHost host;
        CaptureFlow flow;
        host.target = 7;
        start_capture(flow, host, kColour, 0, 0.0);
        EXPECT_EQ(host.minimises, 0);
        // No delay here either: this frame starts the worker and the one at 0.1 opens the picker.
        capture_frame(flow, host, 0.0);
        host.run_thread();
        capture_frame(flow, host, 0.1);
        ASSERT_TRUE(flow.screen_picker);
        EXPECT_EQ(flow.screen_picker->picker_mode, 2);
        EXPECT_EQ(host.status, "Clique numa cor da tela. ESC cancela.");
        // `capture_frame` leaves a colour picker alone; only `colour_pick_frame` shows its
        // overlay. The call at 0.2 still has the default result, so the picker stays open.
        capture_frame(flow, host, 0.2);
        EXPECT_EQ(host.region_shown, 0) << "the colour overlay is the frame's";
        colour_pick_frame(flow, host, 0.2);
        EXPECT_TRUE(flow.screen_picker);
        host.colour_result = pick ? OverlayResult{OverlayResult::Kind::Colour, {}, 0xff070809u}
                                  : OverlayResult{OverlayResult::Kind::Cancelled, {}, 0};
        colour_pick_frame(flow, host, 0.3);
        EXPECT_FALSE(flow.screen_picker);
        // After a cancel the flow itself has to clear the target; after a pick the host's delivery
        // has done so.
        EXPECT_EQ(host.target, 0u);
        if (pick) {
            EXPECT_EQ(host.delivered, std::vector<uint32_t>{0xff070809u});
        } else {
            EXPECT_TRUE(host.delivered.empty());
            EXPECT_EQ(host.status, "Conta-gotas cancelado.");
        }
    }
}

TEST(CaptureFlow, WindowCaptureOpensUnderTheChosenAppName) {
    FakeHost host;
    platform::TopWindow w;
    w.id = 31;
    w.pid = 500;
    w.app_name = "XClock";
    w.title = "xclock";
    w.frame = platform::WindowFrame{0, 0, 200, 200};
    host.script->windows = std::vector<platform::TopWindow>{w};
    // The list is fetched inside `open_app_list`, yet the state stays `Loading`, because only
    // `poll_app_list` takes up the answer.
    host.run_threads_at_once = true;
    CaptureFlow flow;
    open_app_list(flow, host);
    ASSERT_EQ(flow.app_list.state, AppList::State::Loading);
    poll_app_list(flow, host, 0.0);
    ASSERT_EQ(flow.app_list.state, AppList::State::Loaded);
    ASSERT_EQ(flow.app_list.entries.size(), 1u);

    // The three values are the chosen window, refresh and cancel. The name is looked up in the
    // listed entries, which is why the list has to be loaded first.
    apply_app_list_outcome(flow, host, {31, false, false}, 1.0);
    EXPECT_EQ(flow.app_list.state, AppList::State::Closed);
    EXPECT_EQ(flow.capture_app_name, "XClock");
    EXPECT_EQ(flow.capture_kind, kWindow);
    // The first frame starts the worker, which runs at once, and the second collects the image.
    capture_frame(flow, host, 1.0);
    capture_frame(flow, host, 1.1);
    ASSERT_EQ(host.added.size(), 1u);
    EXPECT_EQ(host.added[0].name, "XClock");
    EXPECT_EQ(host.script->calls.back(), "grab_window 31");
}

TEST(CaptureFlow, AppListOutcomes) {
    FakeHost host;
    CaptureFlow flow;
    flow.app_list.state = AppList::State::Loaded;
    flow.app_list.entries = {{"A", "", 1, 50, 50}};
    // Window 99 is not among the entries, but the capture starts all the same.
    apply_app_list_outcome(flow, host, {99, false, false}, 0.0);
    EXPECT_EQ(flow.capture_app_name, "") << "a window no longer listed captures with an empty name";
    EXPECT_EQ(flow.capture_window_id, 99u);

    // A new flow, since the first one is now busy with its capture.
    CaptureFlow f2;
    f2.app_list.state = AppList::State::Loaded;
    apply_app_list_outcome(f2, host, {std::nullopt, true, true}, 0.0);
    EXPECT_EQ(f2.app_list.state, AppList::State::Closed) << "cancel wins over refresh";
    // The cancel closed the list, so it is set open again by hand for the refresh.
    f2.app_list.state = AppList::State::Loaded;
    apply_app_list_outcome(f2, host, {std::nullopt, true, false}, 0.0);
    EXPECT_EQ(f2.app_list.state, AppList::State::Loading) << "refresh lists again";
}

TEST(CaptureFlow, AppListAnswers) {
    struct Case {
        const char* what;
        std::function<void(FakeHost&)> setup;
        bool dies;
        const char* status;
        std::optional<std::string> error;
    };
    // A window of this very process. The list leaves it out by its process id although its name
    // differs, so the "empty" case tests that filter and not an empty answer.
    platform::TopWindow own;
    own.id = 1;
    own.pid = platform::own_process_id();
    own.app_name = "Other";
    own.frame = platform::WindowFrame{0, 0, 100, 100};
    // A failed call fills `capture_error` and leaves the status empty, while an empty list and a
    // dead worker set only the status.
    const Case cases[] = {
        {"empty", [&](FakeHost& h) { h.script->windows = std::vector<platform::TopWindow>{own}; }, false,
         "Nenhum app com janela aberta para capturar.", std::nullopt},
        {"failed", [](FakeHost& h) { h.script->windows = fail("BadAccess"); }, false, "",
         std::string(kCaptureDenied) + " (detalhe: BadAccess)"},
        {"dead", [](FakeHost&) {}, true, "Não foi possível listar os apps.", std::nullopt},
    };
    for (const Case& c : cases) {
        FakeHost host;
        c.setup(host);
        CaptureFlow flow;
        open_app_list(flow, host);
        // Polled before the worker has run, so the list has to go on loading rather than count as
        // dead.
        poll_app_list(flow, host, 0.0);
        EXPECT_EQ(flow.app_list.state, AppList::State::Loading) << c.what;
        c.dies ? host.kill_thread() : host.run_thread();
        poll_app_list(flow, host, 0.1);
        EXPECT_EQ(flow.app_list.state, AppList::State::Closed) << c.what;
        EXPECT_EQ(host.status, c.status) << c.what;
        EXPECT_EQ(flow.capture_error, c.error) << c.what;
    }
}

}  // namespace
}  // namespace bw
