// The linear gradient image at 4096 × 4096.
#include <benchmark/benchmark.h>

#include "core/render/gradient.h"

namespace bw {
namespace {

// Times one render_gradient call per iteration, between an opaque and a translucent colour.
void BM_RenderGradient_4096(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(render_gradient(4096, 4096, {20, 40, 200, 255}, {250, 200, 10, 128}, 30, 0.35f));
    }
    // Counts pixels as items, so the reported rate is pixels per second.
    state.SetItemsProcessed(state.iterations() * int64_t{4096} * 4096);
}
BENCHMARK(BM_RenderGradient_4096)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace bw
