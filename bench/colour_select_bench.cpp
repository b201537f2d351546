// Select and remove by colour on a 4096 × 4096 page: the pass over the layer's pixels.
#include <benchmark/benchmark.h>

#include "bench_pictures.h"
#include "core/render/colour_match.h"

namespace bw {
namespace {

const PixelBuffer& painted_4096() {
    static const PixelBuffer p = bench::painted_layer(4096, 4096, 5);
    return p;
}

ColourMatch some_colour() {
    ColourMatch m;
    m.target = {120, 80, 200, 255};
    m.tolerance = {40, 40, 40};
    return m;
}

void BM_ColourSelectionMask_4096(benchmark::State& state) {
    const PixelBuffer& p = painted_4096();
    for (auto _ : state) benchmark::DoNotOptimize(colour_selection_mask(p, 0, 0, 4096, 4096, some_colour()));
    state.SetItemsProcessed(state.iterations() * int64_t{4096} * 4096);
}
BENCHMARK(BM_ColourSelectionMask_4096)->Unit(benchmark::kMillisecond)->UseRealTime();

// Remove colour's pass: the layer is copied back from the source outside the timing, as
// the click's copy-on-write would copy it once.
void BM_RemoveMatchingColour_4096(benchmark::State& state) {
    PixelBuffer p = painted_4096();
    for (auto _ : state) {
        state.PauseTiming();
        p.data = painted_4096().data;
        state.ResumeTiming();
        benchmark::DoNotOptimize(remove_matching_colour(p, 0, 0, nullptr, some_colour()));
    }
    state.SetItemsProcessed(state.iterations() * int64_t{4096} * 4096);
}
BENCHMARK(BM_RemoveMatchingColour_4096)->Unit(benchmark::kMillisecond)->UseRealTime();

// Nothing matches: the pass that finds no pixel, then the search for the nearest colour.
void BM_NearestColour_4096(benchmark::State& state) {
    const PixelBuffer& p = painted_4096();
    ColourMatch m = some_colour();
    m.tolerance = {0, 0, 0};
    m.target = {1, 2, 3, 255};
    for (auto _ : state) benchmark::DoNotOptimize(nearest_colour(p, 0, 0, nullptr, m));
    state.SetItemsProcessed(state.iterations() * int64_t{4096} * 4096);
}
BENCHMARK(BM_NearestColour_4096)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace bw
