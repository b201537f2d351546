// One interface frame while typing into a text box of 2,000 characters on 40 lines at 20
// pixels on a 1920 × 1080 picture: the key and its text go through the editor, the box is
// drawn again and uploaded, the page picture composed where it changed, the caret and the
// frame drawn, and the program's window swaps the frame drawn by OpenGL (Mesa's llvmpipe on
// a private Xvfb server).
// Each frame types one character or takes it back, so the text keeps its length: in the
// middle of a line that does not set the box's width, and at the end of the widest line,
// where every character changes the box's size. Also counts the bytes uploaded a frame.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_app_pages.h"
#include "bench/bench_texts.h"
#include "bench/bench_window.h"
#include "core/base/utf8.h"

namespace {

// The line that sets the box's width; each line before it takes 50 characters with its line feed.
constexpr int kWidestLine = 7;

// A white 1920 × 1080 page with the text box above it, open for typing at `caret`.
std::unique_ptr<bw::AppState> page_with_text_session(size_t caret) {
    auto app = bw::bench::one_layer_state(
        bw::PixelBuffer(1920, 1080, std::vector<uint8_t>(size_t{1920} * 1080 * 4, 255)));
    bw::Document& doc = app->doc;
    bw::Layer text;
    text.id = doc.new_layer_id();
    text.name = "Texto 1";
    bw::ShapeObject box;
    box.tool = bw::Tool::Text;
    box.a = box.b = {40, 40};
    box.text = bw::bench::forty_lines(kWidestLine);
    box.style = app->prefs.styles.text;
    box.style.font_size = 20;
    text.content = box;
    doc.layers.push_back(std::move(text));
    doc.current_layer = doc.layers.back().id;
    app->current_tool = bw::Tool::Text;
    bw::TextEditSession s;
    s.layer = doc.layers.back().id;
    s.caret = s.anchor = caret;
    s.snapshot_taken = true;
    app->text_edit = s;
    return app;
}

bw::InputEvent key_event(bw::Key k) {
    bw::InputEvent e;
    e.kind = bw::InputEvent::Kind::KeyDown;
    e.key = k;
    return e;
}

void typing_frames(benchmark::State& state, size_t caret, bool typing = true) {
    auto app = page_with_text_session(caret);
    uint64_t frames = 0;
    bool type = true;
    // Two frames to lay the panels out and upload the layers, then the page at 100 %; the
    // frames after the next one are timed.
    constexpr int kFirstTimed = 5;
    bw::bench::run_window_frames(state, *app, kFirstTimed, [&](int frame, bw::AppState& a, bw::FrameContext& fx) {
        if (frame == 3) {
            a.fit_view = false;
            a.view_zoom = 1;
            a.view_pan = {};
        }
        if (frame < kFirstTimed) return;
        if (frame == kFirstTimed) bw::bench::uploaded_bytes = 0;
        ++frames;
        if (typing && type) {
            fx.events.push_back(key_event(bw::key_of('x')));
            bw::InputEvent t;
            t.kind = bw::InputEvent::Kind::Text;
            t.text = "x";
            fx.events.push_back(std::move(t));
        } else if (typing) {
            fx.events.push_back(key_event(bw::Key::Backspace));
        }
        type = !type;
    });
    if (frames > 0)
        state.counters["upload_bytes_per_frame"] =
            static_cast<double>(bw::bench::uploaded_bytes) / static_cast<double>(frames);
    state.counters["chars"] = static_cast<double>(bw::utf8_length(app->doc.layers.back().shape()->text));
}

// In the middle of line 20, far from the widest line's end.
void BM_TypingFrame2000CharsMidLine(benchmark::State& state) { typing_frames(state, 20 * 50 + 25); }
// At the end of the widest line (line 7, 52 characters): the box grows and shrinks.
void BM_TypingFrame2000CharsWidestLineEnd(benchmark::State& state) { typing_frames(state, kWidestLine * 50 + 52); }

// The same frames with nothing typed: the floor of a frame on the machine at the time.
void BM_TypingFrame2000CharsIdle(benchmark::State& state) { typing_frames(state, 20 * 50 + 25, false); }

BENCHMARK(BM_TypingFrame2000CharsIdle)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TypingFrame2000CharsMidLine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TypingFrame2000CharsWidestLineEnd)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
