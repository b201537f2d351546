// Pointer to pixels: one frame's segment of a pen stroke on a 4096 × 4096 layer, painted
// into the layer and its dirty rectangle uploaded into the layer's texture, as the canvas
// does for every pointer event of a stroke. The upload goes through a real OpenGL context on
// a private Xvfb server (the software renderer there); skips without one.
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/canvas/layer_textures.h"
#include "app/canvas/pen_tool.h"
#include "app/platform/offscreen_gl.h"
#include "bench/bench_app_pages.h"
#include "core/model/document.h"
#include "tests/app/private_xvfb.h"

namespace {

bw::test::PrivateXvfb& xvfb() {
    static bw::test::PrivateXvfb server("1280x800x24");
    return server;
}

// A 4096 × 4096 page with one white layer, the pen's stroke begun near its left edge and
// every texture uploaded once.
std::unique_ptr<bw::AppState> drawing_state(const bw::TextureBackend& gpu, float width, bool pressure) {
    auto app = bw::bench::one_layer_state(
        bw::PixelBuffer(4096, 4096, std::vector<uint8_t>(size_t{4096} * 4096 * 4, 255)));
    app->prefs.pen.size = width;
    app->prefs.pen.vary = pressure;
    bw::refresh_layer_textures(*app, gpu);
    bw::begin_pen_stroke(*app, bw::PointF{100, 100}, 0.0);
    bw::refresh_layer_textures(*app, gpu);
    return app;
}

// A current OpenGL context on the private server, or nothing (the benchmark is skipped).
std::unique_ptr<bw::platform::OffscreenGl> open_gl(benchmark::State& state) {
    if (!xvfb().ok()) {
        state.SkipWithError("no Xvfb for an OpenGL context");
        return nullptr;
    }
    auto gl = bw::platform::OffscreenGl::open();
    if (!gl) {
        state.SkipWithError(gl.error().c_str());
        return nullptr;
    }
    return std::move(*gl);
}

void BM_PenSegmentPaintAndUpload4096(benchmark::State& state) {
    const auto gl = open_gl(state);
    if (!gl) return;
    const bw::TextureBackend gpu = bw::gl_texture_backend();
    const float width = static_cast<float>(state.range(0));
    const bool pressure = state.range(1) != 0;
    auto app = drawing_state(gpu, width, pressure);
    // A zigzag across the page, 6 pixels per event: a brisk hand at 120 events a second.
    double t = 0;
    float x = 100, y = 100, dx = 6;
    for (auto _ : state) {
        t += 1.0 / 120;
        x += dx;
        if (x > 4000 || x < 100) {
            dx = -dx;
            y += 40;
            if (y > 4000) y = 100;
        }
        const bw::ToolPointer p{bw::PointF{x, y + 20 * std::sin(x / 50)}, bw::PointF{}, bw::Mods{}, t,
                                pressure ? std::optional<float>(0.5f + 0.4f * std::sin(x / 80)) : std::nullopt};
        bw::pen_drag_step(*app, p);
        bw::refresh_layer_textures(*app, gpu);
        if (app->doc.dirty) {
            state.SkipWithError("the dirty rectangle was not uploaded");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations());
    bw::clear_layer_textures(*app, gpu);
}
BENCHMARK(BM_PenSegmentPaintAndUpload4096)
    ->ArgsProduct({{8, 40}, {0, 1}})
    ->ArgNames({"width", "pressure"})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// Times presses that start strokes in the middle of the page. Before each, with the pen
// off the page, `reset` puts the page back and, with rest:1, the pen rests until the frame
// step has made its buffers, as a hand that lifts the pen and moves on does; with rest:0
// every press follows the last at once.
template <class Reset>
void time_presses(benchmark::State& state, bw::AppState& app, const bw::TextureBackend& gpu, Reset reset) {
    const bool rest = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        app.doc.pen_stroke.reset();
        reset();
        if (rest) {
            bw::keep_pen_spare(app);
            for (const bw::PixelSpare* s : {&app.pen_spare, &app.pen_blank_layer, &app.pen_blank_before}) s->wait();
        }
        state.ResumeTiming();
        bw::begin_pen_stroke(app, bw::PointF{2000, 2000}, 1.0);
        bw::refresh_layer_textures(app, gpu);
    }
    bw::clear_layer_textures(app, gpu);
}

// The press that starts a stroke on a 4096 × 4096 layer: the undo step, the stroke's copy
// of the layer and its coverage, the first dab and its upload.
void BM_PenStrokeStart4096(benchmark::State& state) {
    const auto gl = open_gl(state);
    if (!gl) return;
    const bw::TextureBackend gpu = bw::gl_texture_backend();
    auto app = drawing_state(gpu, 8, false);
    app->current_tool = bw::Tool::Pen;
    time_presses(state, *app, gpu, [] {});
}
BENCHMARK(BM_PenStrokeStart4096)->Arg(1)->Arg(0)->ArgName("rest")->Unit(benchmark::kMillisecond)->UseRealTime();

// The press that starts a stroke on a new "Linha" layer of a 4096 × 4096 page (the current
// layer is not the last stroke's): the new layer, the stroke's transparent buffer and the
// layer's textures, with the undo step and the first dab.
void BM_PenStrokeStartNewLayer4096(benchmark::State& state) {
    const auto gl = open_gl(state);
    if (!gl) return;
    const bw::TextureBackend gpu = bw::gl_texture_backend();
    auto app = drawing_state(gpu, 8, false);
    app->current_tool = bw::Tool::Pen;
    const bw::LayerId background = app->doc.layers[0].id;
    time_presses(state, *app, gpu, [&] {
        app->doc.layers.resize(1);
        app->doc.undo.clear();
        app->doc.current_layer = background;
        bw::refresh_layer_textures(*app, gpu);
    });
}
BENCHMARK(BM_PenStrokeStartNewLayer4096)->Arg(1)->Arg(0)->ArgName("rest")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
