// Laying out and rendering canvas text boxes.
#include <benchmark/benchmark.h>

#include "bench/bench_texts.h"
#include "core/render/shape_render.h"
#include "core/render/text_box.h"

namespace bw {
namespace {

// Times drawing an underlined, solid-filled text box in plain, bold and angled form, and measuring
// the plain one without drawing it. The three drawing benchmarks pass a box from bench_box to run,
// which renders it once per iteration; the layout benchmark has its own loop. Each box is built
// before its timed loop starts, so building it isn't counted.
ShapeObject bench_box(bool bold, float angle) {
    ShapeObject b;
    b.tool = Tool::Text;
    b.a = {20, 20};
    b.angle = angle;
    b.text = bench::forty_lines();
    b.style.font_size = 32;
    b.style.bold = bold;
    b.style.underline = true;
    b.style.fill = FillKind::Solid;
    return b;
}

void run(benchmark::State& state, const ShapeObject& box) {
    size_t pixels = 0;
    for (auto _ : state) {
        auto r = render_object(box, 4000, 3000);
        benchmark::DoNotOptimize(r);
        // An empty result counts as 0 pixels, so a render that gave nothing shows up in the
        // counter. The last iteration's value is the one reported.
        pixels = r ? static_cast<size_t>(r->image_width) * r->image_height : 0;
    }
    state.counters["pixels"] = static_cast<double>(pixels);
    state.counters["chars"] = static_cast<double>(box.text.size());
}

void BM_TextBox2000Chars40Lines32px(benchmark::State& state) { run(state, bench_box(false, 0)); }
void BM_TextBox2000Chars40Lines32pxImitatedBold(benchmark::State& state) { run(state, bench_box(true, 0)); }
void BM_TextBox2000Chars40Lines32pxTurned(benchmark::State& state) { run(state, bench_box(false, 15)); }
void BM_TextLayout2000Chars40Lines32px(benchmark::State& state) {
    const ShapeObject box = bench_box(false, 0);
    for (auto _ : state) benchmark::DoNotOptimize(measure_text_box(box));
}

BENCHMARK(BM_TextBox2000Chars40Lines32px)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextBox2000Chars40Lines32pxImitatedBold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextBox2000Chars40Lines32pxTurned)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextLayout2000Chars40Lines32px)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bw
