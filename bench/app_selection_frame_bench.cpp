// The cost of a selection being shown while nothing else happens: the marching ants move,
// and every 40 ms the window shows them again. A 4096 × 4096 picture of two layers fitted
// into the program's window (about 21 %), with an elliptical selection over most of it, in
// the window on Mesa's llvmpipe under a private Xvfb server. One iteration is a second of
// that; the process's CPU time counts OpenGL's worker threads too, so `core_pct` is the
// share of one core the shown selection takes.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

#include "app/canvas/selection_shapes.h"
#include "bench/bench_window.h"
#include "core/render/layer_ops.h"

namespace {

constexpr uint32_t kSide = 4096;

std::unique_ptr<bw::AppState> picture_with_selection() {
    auto app = bw::make_app_state(bw::default_preferences());
    bw::Document& doc = app->doc;
    doc.width = doc.height = kSide;
    for (uint32_t k = 0; k < 2; ++k) {
        bw::PixelBuffer px(kSide, kSide);
        for (uint32_t y = 0; y < kSide; ++y)
            for (uint32_t x = 0; x < kSide; ++x) {
                uint8_t* p = px.pixel(x, y);
                p[0] = static_cast<uint8_t>(x >> 4), p[1] = static_cast<uint8_t>(y >> 4), p[2] = 90;
                p[3] = k == 0 ? 255 : static_cast<uint8_t>(((x >> 6) + (y >> 6)) % 2 * 200);
            }
        bw::Layer layer;
        layer.id = doc.new_layer_id();
        layer.name = k == 0 ? "Fundo" : "Camada 2";
        layer.content = bw::PixelContent{bw::SharedPixels(std::move(px)), {}, {}, 0, 0};
        doc.layers.push_back(std::move(layer));
    }
    doc.current_layer = doc.layers.back().id;
    const bw::SelectionEllipse e{{kSide / 2.0f, kSide / 2.0f}, kSide * 0.45f, kSide * 0.35f};
    bw::set_selection_from_mask(doc, bw::ellipse_selection_mask(kSide, kSide, e), kSide, kSide);
    app->current_tool = bw::Tool::Select;
    return app;
}

double seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_SelectionShownIdle(benchmark::State& state) {
    auto app = picture_with_selection();
    // Nothing else wakes the program: a wake-up once a second ends each iteration.
    std::atomic<bool> stop{false};
    std::thread ticker([&] {
        while (!stop) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            bw::platform::wake_ui();
        }
    });
    constexpr int kSetUp = 6;  // lay the panels out, upload the layers, compose the page
    bool started = false;
    double wall0 = 0, cpu0 = 0, iteration_start = 0;
    bw::bench::run_window_frames(
        state, *app, kSetUp,
        [&](int frame, bw::AppState&, bw::FrameContext& fx) {
            if (frame < kSetUp) return;
            const double now = seconds(CLOCK_MONOTONIC);
            if (!started) {
                started = true;
                wall0 = iteration_start = now;
                cpu0 = seconds(CLOCK_PROCESS_CPUTIME_ID);
                if (!state.KeepRunning()) fx.requests.close = true;
                return;
            }
            if (now - iteration_start < 0.99) return;
            iteration_start = now;
            if (!state.KeepRunning()) {
                fx.requests.close = true;
                state.counters["core_pct"] =
                    100.0 * (seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0) / (now - wall0);
            }
        },
        false);
    stop = true;
    ticker.join();
}
BENCHMARK(BM_SelectionShownIdle)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(3);

}  // namespace
