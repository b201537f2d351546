// Frame time of the canvas on a 16384 × 1600 notebook of 10 layers while one layer changes
// by a 64 × 64 rectangle every frame (a stroke being drawn), at 25 % and 400 % zoom: the
// whole frame in the program's window: the interface, the textures' upload and the OpenGL
// drawing until the swap, on Mesa's llvmpipe under a private Xvfb server. Also counts the
// bytes uploaded a frame.
// The same page with no layer at all gives the frame's floor on the machine at the time.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "bench/bench_window.h"

namespace {

constexpr uint32_t kWidth = 16384, kHeight = 1600, kLayers = 10;

// Ten page-sized notebook layers with the dot grid, each with ink spread over the whole
// page (every tile holds some), as the pen layers of a full notebook do.
std::unique_ptr<bw::AppState> notebook(uint32_t layers) {
    auto app = bw::make_app_state(bw::default_preferences());
    bw::Document& doc = app->doc;
    doc.width = kWidth;
    doc.height = kHeight;
    doc.notebook = true;
    app->grid_mode = 1;
    for (uint32_t k = 0; k < layers; ++k) {
        bw::PixelBuffer px(kWidth, kHeight);
        for (uint32_t y = 40 + k * 150; y + 40 < kHeight; y += 400)
            for (uint32_t x = 0; x < kWidth; ++x) {
                uint8_t* p = px.pixel(x, y + (x / 64) % 40);
                p[0] = static_cast<uint8_t>(20 * k), p[1] = 40, p[2] = 200, p[3] = 255;
            }
        bw::Layer layer;
        layer.id = doc.new_layer_id();
        layer.name = "Linha " + std::to_string(k + 1);
        layer.content = bw::PixelContent{bw::SharedPixels(std::move(px)), {}, {}, 0, 0};
        doc.layers.push_back(std::move(layer));
    }
    if (!doc.layers.empty()) doc.current_layer = doc.layers[doc.layers.size() / 2].id;
    return app;
}

void BM_CanvasFrameWhileDrawing(benchmark::State& state) {
    const float zoom = static_cast<float>(state.range(0)) / 100.0f;
    auto app = notebook(static_cast<uint32_t>(state.range(1)));
    bw::Document& doc = app->doc;
    const float centre_x = kWidth / 2.0f, centre_y = kHeight / 2.0f;
    uint64_t frames = 0;
    // Two frames to lay the panels out and upload the layers, then the view is set; the
    // frames after the next one are timed.
    constexpr int kFirstTimed = 5;
    bw::bench::run_window_frames(state, *app, kFirstTimed, [&](int frame, bw::AppState& a, bw::FrameContext&) {
        if (frame == 3) {
            a.fit_view = false;
            a.view_zoom = zoom;
            const bw::ScreenRect& c = a.canvas_rect;
            a.view_pan = {c.width() / 2 - centre_x * zoom, c.height() / 2 - centre_y * zoom};
        }
        if (frame < kFirstTimed) return;
        if (frame == kFirstTimed) bw::bench::uploaded_bytes = 0;
        ++frames;
        // A 64 × 64 rectangle of the current layer changes where the view shows it.
        if (!doc.current_layer) return;
        bw::Layer& layer = *doc.find_layer(*doc.current_layer);
        bw::PixelBuffer& px = bw::layer_pixels_mut(*layer.pixels());
        const auto step = static_cast<uint32_t>(frame);
        const uint32_t x0 = static_cast<uint32_t>(centre_x) - 128 + (step * 7) % 192;
        const uint32_t y0 = static_cast<uint32_t>(centre_y) - 96 + (step * 5) % 128;
        for (uint32_t y = y0; y < y0 + 64; ++y) std::memset(px.pixel(x0, y), static_cast<int>(step & 0xFF), 64 * 4);
        doc.mark_dirty(layer.id, {x0, y0, x0 + 64, y0 + 64});
    });
    if (frames > 0)
        state.counters["upload_bytes_per_frame"] =
            static_cast<double>(bw::bench::uploaded_bytes) / static_cast<double>(frames);
}
// Arguments: zoom in percent, number of layers.
BENCHMARK(BM_CanvasFrameWhileDrawing)
    ->Args({25, kLayers})
    ->Args({400, kLayers})
    ->Args({25, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
