// Selection mask operations on a page of 4096 × 4096.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "core/render/selection_modify.h"
#include "core/render/selection_morphology.h"
#include "core/render/selection_ops.h"

namespace bw {
namespace {

constexpr uint32_t kSide = 4096;

// An ellipse and a scatter of small blobs: a selection with plenty of edge.
std::vector<uint8_t> sample_mask() {
    std::vector<uint8_t> m(static_cast<size_t>(kSide) * kSide, 0);
    for (uint32_t y = 0; y < kSide; ++y)
        for (uint32_t x = 0; x < kSide; ++x) {
            const double ex = (x - 2048.0) / 1500, ey = (y - 2048.0) / 900;
            const bool blob = ((x / 64) * 7 + (y / 64) * 13) % 5 == 0 && (x % 64) < 20 && (y % 64) < 20;
            m[static_cast<size_t>(y) * kSide + x] = (ex * ex + ey * ey < 1 || blob) ? 255 : 0;
        }
    return m;
}

void BM_GrowSelection_4096_by20(benchmark::State& state) {
    const auto mask = sample_mask();
    for (auto _ : state) benchmark::DoNotOptimize(grow_selection(mask, kSide, kSide, 20));
    state.SetItemsProcessed(state.iterations() * int64_t{kSide} * kSide);
}
BENCHMARK(BM_GrowSelection_4096_by20)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SelectionOutline_4096(benchmark::State& state) {
    const auto mask = sample_mask();
    for (auto _ : state) benchmark::DoNotOptimize(selection_outline(mask, kSide, kSide));
    state.SetItemsProcessed(state.iterations() * int64_t{kSide} * kSide);
}
BENCHMARK(BM_SelectionOutline_4096)->Unit(benchmark::kMillisecond)->UseRealTime();

// Fill holes floods the unselected pixels from the page edge: linear in the page.
void BM_FillSelectionHoles_4096(benchmark::State& state) {
    const auto mask = sample_mask();
    for (auto _ : state) benchmark::DoNotOptimize(fill_selection_holes(mask, kSide, kSide));
    state.SetItemsProcessed(state.iterations() * int64_t{kSide} * kSide);
}
BENCHMARK(BM_FillSelectionHoles_4096)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace bw
