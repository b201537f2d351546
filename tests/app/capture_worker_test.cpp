/*
 * Runs perform_capture and capture_worker on a scripted desktop and a fake clock, and checks the
 * kind, text and image that come back. A test fills a DesktopScript, test::fake_deps turns it and
 * the clock into CaptureDeps, and the test then reads the calls and sleeps recorded in them. The
 * first number of a request picks the path: 0, 2 and 3 grab the primary monitor, 1 copies the
 * window whose id is the second number, and 4 goes through the clip tool and the clipboard.
 */
#include "app/capture/capture_worker.h"

#include <gtest/gtest.h>
#include <spng.h>

#include "capture_fakes.h"

namespace bw {
namespace {

using platform::Monitor;
using test::DesktopScript;
using test::FakeClock;

// Packs RGBA pixels into a real PNG in memory, so that the decoding side gets genuine bytes.
std::vector<uint8_t> encode_png(const RgbaImage& img) {
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{};
    ihdr.width = img.width;
    ihdr.height = img.height;
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    spng_set_ihdr(ctx, &ihdr);
    // SPNG_FMT_PNG means the pixels are already laid out as the header says, so the data must be
    // exactly width × height × 4 bytes. FINALIZE writes the closing chunk; without it the PNG
    // would be incomplete.
    EXPECT_EQ(spng_encode_image(ctx, img.data.data(), img.data.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE), 0);
    size_t size = 0;
    int err = 0;
    // The caller owns the buffer spng returns, so it is copied into the vector and then freed
    // here, apart from the context.
    auto* buf = static_cast<uint8_t*>(spng_get_png_buffer(ctx, &size, &err));
    std::vector<uint8_t> out(buf, buf + size);
    free(buf);
    spng_ctx_free(ctx);
    return out;
}

TEST(CaptureWorker, PrimaryMonitorFallsBackInOrder) {
    struct Case {
        const char* what;
        // The fifth value of a monitor is the flag the "flagged" case sets, the sixth the one the
        // "primary output" case sets.
        std::vector<Monitor> monitors;
        std::optional<int32_t> want_x;
    };
    // Each case removes the reason that decided the one before. In the first, both flags are
    // present and the fifth value wins. In the third, the monitor at -5,-5 is 10 wide and high, so
    // it reaches to 5,5 and covers 0,0.
    const Case cases[] = {
        {"flagged", {{0, 0, 10, 10, false, true}, {10, 0, 10, 10, true, false}}, 10},
        {"primary output", {{0, 0, 10, 10, false, false}, {10, 0, 10, 10, false, true}}, 10},
        {"holds the origin", {{10, 0, 10, 10, false, false}, {-5, -5, 10, 10, false, false}}, -5},
        {"first", {{10, 0, 10, 10, false, false}, {20, 0, 10, 10, false, false}}, 10},
        {"sizeless flagged one passed over", {{0, 0, 0, 0, true, false}, {30, 0, 10, 10, false, false}}, 30},
        {"none", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        auto m = pick_primary_monitor(c.monitors);
        // Stops the test on a mismatch, because the dereference of want_x below relies on both
        // being set together.
        ASSERT_EQ(m.has_value(), c.want_x.has_value()) << c.what;
        if (m) {
            EXPECT_EQ(m->x, *c.want_x) << c.what;
        }
    }
}

TEST(CaptureWorker, TheCountdownIsCentredOnTheMonitorTheCaptureTakes) {
    struct Case {
        const char* what;
        std::vector<Monitor> monitors;
        // Top left corner of the countdown window, or nullopt when no monitor has a size.
        std::optional<std::pair<int32_t, int32_t>> want;
    };
    // The corner is the monitor's origin plus half the space left over. On the right: 1280 + (1920
    // - 260) / 2 = 2110 and (1080 - 260) / 2 = 410. On a 200 × 100 monitor the space is negative,
    // giving -30 and -80, and the result is not clamped.
    const Case cases[] = {
        // The screen spans both; the primary one is on the right.
        {"primary on the right", {{0, 0, 1280, 800, false, false}, {1280, 0, 1920, 1080, true, false}}, {{2110, 410}}},
        {"primary left of the origin", {{0, 0, 1920, 1080, false, false}, {-1280, 100, 1280, 1024, true, false}},
         {{-770, 482}}},
        {"primary output", {{0, 0, 800, 600, false, false}, {800, 0, 1000, 700, false, true}}, {{1170, 220}}},
        {"smaller than the window", {{0, 0, 200, 100, true, false}}, {{-30, -80}}},
        {"none with a size", {{0, 0, 0, 0, true, false}}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(centred_on_primary_monitor(c.monitors, 260), c.want) << c.what;
}

TEST(CaptureWorker, ScreenKindsGrabOnlyThePrimaryMonitor) {
    auto script = std::make_shared<DesktopScript>();
    // A grab of the whole desktop would start at x = -100, so the call "0,0 30x20" proves that the
    // left monitor stays out.
    script->monitors = std::vector<Monitor>{{-100, 0, 100, 50, false, false}, {0, 0, 30, 20, true, false}};
    auto clock = std::make_shared<FakeClock>();
    const auto deps = test::fake_deps(script, clock);
    struct Case {
        uint32_t kind;
        CaptureResult::Kind want;
        // Kind 0 sleeps once on the clock; kinds 2 and 3 do not sleep.
        size_t sleeps;
    };
    for (const Case& c : {Case{0, CaptureResult::Kind::Image, 1}, Case{2, CaptureResult::Kind::PickerImage, 0},
                          Case{3, CaptureResult::Kind::PickerImage, 0}}) {
        // The three cases share one script and one clock. Without clearing, the second case would
        // find two grabs in the list.
        script->calls.clear();
        clock->sleeps.clear();
        const CaptureResult r = perform_capture({c.kind, 0}, deps);
        EXPECT_EQ(r.kind, c.want) << c.kind;
        EXPECT_EQ(r.image.width, 30u);
        EXPECT_EQ(script->calls, std::vector<std::string>{"grab_rect 0,0 30x20"});
        EXPECT_EQ(clock->sleeps.size(), c.sleeps) << c.kind;
    }
}

TEST(CaptureWorker, FailureTexts) {
    // Failures that carry an error append it to this text as a detail; an empty image has no error
    // to quote, so the text stands alone.
    const std::string denied = kCaptureDenied;
    struct Case {
        const char* what;
        CaptureRequest request;
        std::function<void(DesktopScript&)> setup;
        std::string text;
    };
    // The only window listed. Request {1, 7} finds it and {1, 8} does not.
    platform::TopWindow w7;
    w7.id = 7;
    const Case cases[] = {
        {"no monitor", {0, 0}, [](DesktopScript& s) { s.monitors = std::vector<Monitor>{}; },
         "Nenhum monitor encontrado."},
        {"monitors unreadable", {2, 0}, [](DesktopScript& s) { s.monitors = fail("no RandR"); },
         denied + " (detalhe: no RandR)"},
        {"grab fails", {3, 0},
         [](DesktopScript& s) {
             s.grab_rect = [](int32_t, int32_t, uint32_t, uint32_t) -> Result<PixelBuffer> { return fail("BadMatch"); };
         },
         denied + " (detalhe: BadMatch)"},
        {"empty grab", {0, 0},
         [](DesktopScript& s) {
             // The grab succeeds but yields a buffer without pixels, which must still count as a
             // failure.
             s.grab_rect = [](int32_t, int32_t, uint32_t, uint32_t) -> Result<PixelBuffer> { return PixelBuffer(); };
         },
         denied},
        {"listing fails", {1, 7}, [](DesktopScript& s) { s.windows = fail("BadWindow"); },
         denied + " (detalhe: BadWindow)"},
        {"window gone", {1, 8}, [&](DesktopScript& s) { s.windows = std::vector<platform::TopWindow>{w7}; },
         "A janela escolhida não existe mais."},
        {"window cannot be copied", {1, 7},
         [&](DesktopScript& s) {
             s.windows = std::vector<platform::TopWindow>{w7};
             s.window_image = fail("Capture window failed");
         },
         denied + " (detalhe: Capture window failed)"},
        {"window image empty", {1, 7},
         [&](DesktopScript& s) {
             s.windows = std::vector<platform::TopWindow>{w7};
             // One side of zero is enough to make an image empty, even with a height of 5.
             s.window_image = PixelBuffer(0, 5);
         },
         denied},
    };
    for (const Case& c : cases) {
        // A new script for each case, so one setup cannot leak into the next.
        auto script = std::make_shared<DesktopScript>();
        c.setup(*script);
        const CaptureResult r = perform_capture(c.request, test::fake_deps(script, std::make_shared<FakeClock>()));
        EXPECT_EQ(r.kind, CaptureResult::Kind::Failed) << c.what;
        EXPECT_EQ(r.text, c.text) << c.what;
    }
}

TEST(CaptureWorker, NoDisplayIsAFailureWithTheReason) {
    CaptureDeps deps = test::fake_deps(std::make_shared<DesktopScript>(), std::make_shared<FakeClock>());
    // Replaces the opener after fake_deps has filled it, so the capture fails before there is a
    // session to ask for monitors.
    deps.open_session = []() -> Result<std::unique_ptr<platform::DesktopSession>> { return fail("no display"); };
    const CaptureResult r = perform_capture({2, 0}, deps);
    EXPECT_EQ(r.text, std::string(kCaptureDenied) + " (detalhe: no display)");
}

TEST(CaptureWorker, ClipToolHandOff) {
    RgbaImage img = test::solid_image(3, 2, 200, 100, 50);
    const auto png = encode_png(img);
    struct Case {
        const char* what;
        // The look at which the clipboard changes or Escape is seen, with 0 for never. A change at
        // 3 ends the wait after 0.3 s, and Escape at 4 after 0.4 s.
        int changes_at, escape_at;
        Result<std::vector<uint8_t>> clipboard;
        // Outcome of starting the tool; an empty Status is success.
        Status tool;
        CaptureResult::Kind want;
        std::string text;
        double min_seconds;
    };
    const Case cases[] = {
        {"image copied", 3, 0, png, {}, CaptureResult::Kind::Image, "", 0.3},
        {"text copied", 2, 0, fail("the clipboard holds no image"), {}, CaptureResult::Kind::Failed,
         "A área de transferência não tem imagem.", 0.2},
        {"garbage copied", 2, 0, std::vector<uint8_t>{1, 2, 3}, {}, CaptureResult::Kind::Failed,
         "A área de transferência não tem imagem.", 0.2},
        {"escape", 0, 4, fail("unused"), {}, CaptureResult::Kind::Cancelled, "", 0.4},
        {"abandoned", 0, 0, fail("unused"), {}, CaptureResult::Kind::Cancelled, "", 90.0},
        {"no tool", 0, 0, fail("unused"), fail("No such file or directory"), CaptureResult::Kind::Failed,
         "Não consegui abrir o recorte do Windows (No such file or directory).", 0},
    };
    for (const Case& c : cases) {
        auto script = std::make_shared<DesktopScript>();
        script->clipboard_changes_at = c.changes_at;
        script->escape_at = c.escape_at;
        script->clipboard_png = c.clipboard;
        auto clock = std::make_shared<FakeClock>();
        // Only the difference is checked, so the clock's starting value does not matter.
        const double t0 = clock->t;
        const CaptureResult r = perform_capture({4, 0}, test::fake_deps(script, clock, c.tool));
        EXPECT_EQ(r.kind, c.want) << c.what;
        EXPECT_EQ(r.text, c.text) << c.what;
        // The 1e-9 absorbs rounding from adding up small steps of time.
        EXPECT_GE(clock->t - t0, c.min_seconds - 1e-9) << c.what;
        EXPECT_LT(clock->t - t0, c.min_seconds + 0.15) << c.what;
        // Guards the two index reads below.
        ASSERT_GE(script->calls.size(), 2u);
        // A copy made before watching began could go unnoticed, so the order of these calls is
        // part of the contract.
        EXPECT_EQ(script->calls[0], "watch_clipboard") << "watching starts before the tool";
        EXPECT_EQ(script->calls[1], "start_clip_tool");
        if (r.kind == CaptureResult::Kind::Image) {
            EXPECT_EQ(r.image.width, 3u);
            // PNG is lossless, so the pixels must come back byte for byte.
            EXPECT_EQ(r.image.data, img.data);
        }
    }
}

TEST(CaptureWorker, ClipboardPngLimits) {
    EXPECT_FALSE(decode_clipboard_png({}));
    std::vector<uint8_t> png = encode_png(test::solid_image(2, 2, 1, 2, 3));
    ASSERT_TRUE(decode_clipboard_png(png));
    // The closing chunk takes 12 bytes, so cutting 20 reaches 8 bytes into the chunk before it.
    png.resize(png.size() - 20);  // cut inside the image data
    EXPECT_FALSE(decode_clipboard_png(png));
}

TEST(CaptureWorker, SendsOnceAndWakesEvenWhenNobodyListens) {
    auto script = std::make_shared<DesktopScript>();
    CaptureDeps deps = test::fake_deps(script, std::make_shared<FakeClock>());
    int wakes = 0;
    // Capturing a local by reference works because capture_worker runs on this thread and returns
    // before the test ends.
    deps.wake = [&] { ++wakes; };
    auto [tx, rx] = make_channel<CaptureResult>();
    capture_worker({3, 0}, std::move(tx), deps);
    auto r = rx.try_recv();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->kind, CaptureResult::Kind::PickerImage);
    // The worker took the sender by move, so the channel closes once it is done and no second
    // result can follow.
    EXPECT_TRUE(rx.closed());
    EXPECT_EQ(wakes, 1);

    // The receiver is moved into a block that ends at once, so it is gone before the worker sends.
    // The wake must happen all the same.
    auto [tx2, rx2] = make_channel<CaptureResult>();
    { auto dropped = std::move(rx2); }
    capture_worker({3, 0}, std::move(tx2), deps);
    EXPECT_EQ(wakes, 2);
}

}  // namespace
}  // namespace bw
