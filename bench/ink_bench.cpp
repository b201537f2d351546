// Ink: one live segment, the replay of a large ink layer, and an object-eraser drag over it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

#include "core/render/ink_paint.h"
#include "core/render/object_eraser.h"

namespace bw {
namespace {

// A 300-px horizontal segment painted live on a 1024 × 1024 layer. The stroke state is
// reset under the segment between runs so that every run paints fresh pixels.
void paint_segment_runs(benchmark::State& state, PenKind pen) {
    const float size = static_cast<float>(state.range(0));
    PixelBuffer layer(1024, 1024);
    Stroke s;
    s.pen = pen;
    s.size = size;
    s.vary = true;
    s.color = {20, 40, 200, 255};
    s.points = {{100, 500, 1}};
    StrokeState st = begin_stroke_state(s, layer);
    const uint32_t y0 = 500 - uint32_t(size), y1 = 500 + uint32_t(size) + 2;
    for (auto _ : state) {
        st.last_x = 100;
        st.last_y = 500;
        st.last_pressure = 1.0f;
        auto r = paint_segment(st, layer, 0, 0, {400, 500}, 0.8f, nullptr);
        benchmark::DoNotOptimize(r);
        state.PauseTiming();
        for (uint32_t y = y0; y < y1; ++y) {
            std::memset(st.coverage.data() + size_t(y) * 1024, 0, 1024 * sizeof(float));
            std::memset(layer.pixel(0, y), 0, 1024 * 4);
        }
        state.ResumeTiming();
    }
}
void BM_paint_segment(benchmark::State& state) { paint_segment_runs(state, PenKind::Pen); }
BENCHMARK(BM_paint_segment)->Arg(4)->Arg(60)->Unit(benchmark::kMicrosecond);

// The same with the pencil, whose grain is hashed per pixel.
void BM_paint_segment_pencil(benchmark::State& state) { paint_segment_runs(state, PenKind::Pencil); }
BENCHMARK(BM_paint_segment_pencil)->Arg(4)->Arg(60)->Unit(benchmark::kMicrosecond);

// 10,000 handwriting-like strokes of 40 points, 2.5 px apart on gently turning paths, with
// pen pressure, size 3, spread over a 4096 × 4096 layer.
StrokeList many_strokes() {
    uint32_t seed = 12345;
    auto rnd = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    StrokeList strokes;
    strokes.reserve(10000);
    for (int i = 0; i < 10000; ++i) {
        Stroke s;
        s.pen = PenKind::Pen;
        s.vary = true;
        s.size = 3;
        s.color = {uint8_t(rnd() * 255), 30, 90, 255};
        s.at_x = int64_t(rnd() * 3900) + 100;
        s.at_y = int64_t(rnd() * 3900) + 100;
        float x = 0, y = 0, heading = rnd() * 6.2831853f;
        for (int k = 0; k < 40; ++k) {
            const float p = k == 0 ? 1.0f : std::round((0.6f + 0.4f * rnd()) * 1000) / 1000;
            s.points.push_back({std::round(x * 16) / 16, std::round(y * 16) / 16, p});
            heading += (rnd() - 0.5f) * 0.6f;
            x += 2.5f * std::cos(heading);
            y += 2.5f * std::sin(heading);
        }
        strokes.push_back(std::move(s));
    }
    return strokes;
}

void BM_render_ink(benchmark::State& state) {
    const StrokeList strokes = many_strokes();
    for (auto _ : state) {
        PixelBuffer img = render_ink(strokes, 4096, 4096);
        benchmark::DoNotOptimize(img.data.data());
    }
}
BENCHMARK(BM_render_ink)->Unit(benchmark::kMillisecond);

// One drag of a 20-px object eraser along a 500-px diagonal, in 100 pointer movements,
// over the 10,000-stroke layer; the layer is shared with an undo step as in a real session,
// so the first deletion copies the strokes and the pixels.
void BM_erase_objects(benchmark::State& state) {
    Document base;
    base.width = base.height = 4096;
    Layer layer;
    layer.id = base.new_layer_id();
    StrokeList strokes = many_strokes();
    PixelBuffer pixels = render_ink(strokes, 4096, 4096);
    layer.content = PixelContent{SharedPixels(std::move(pixels)), std::nullopt, InkObject(std::move(strokes)), 0, 0};
    base.layers.push_back(std::move(layer));
    size_t removed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Document doc;
        doc.width = doc.height = 4096;
        doc.layers = clone_layers(base.layers);
        EraseGesture g;
        g.layer = doc.layers[0].id;
        g.undo_due = true;
        g.object_mode = true;
        doc.erase_gesture = g;
        state.ResumeTiming();
        PointF prev{1500, 1500};
        erase_objects(doc, prev, prev, 20);
        for (int i = 1; i <= 100; ++i) {
            const PointF p{1500 + 3.5355339f * i, 1500 + 3.5355339f * i};
            erase_objects(doc, prev, p, 20);
            prev = p;
        }
        state.PauseTiming();
        removed = base.layers[0].pixels()->ink->get().size() - doc.layers[0].pixels()->ink->get().size();
        doc = Document{};
        state.ResumeTiming();
    }
    state.counters["strokes_removed"] = double(removed);
}
BENCHMARK(BM_erase_objects)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bw
