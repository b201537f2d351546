// Saving a 4096 × 4096 notebook with 4 painted layers and an ink layer of 2,000 strokes:
// with a new cache (every PNG encoded) and with the cache of the previous save (nothing
// changed, nothing encoded).
#include <benchmark/benchmark.h>

#include "bench/bench_notebook.h"
#include "core/formats/notebook_writer.h"

namespace bw {
namespace {

void BM_NotebookSaveCold(benchmark::State& state) {
    Document& doc = bench::notebook_4096();
    size_t size = 0;
    for (auto _ : state) {
        SaveCache cache = new_save_cache();
        auto bytes = write_notebook_container(make_save_snapshot(doc, {}), cache);
        size = bytes->size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_NotebookSaveCold)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_NotebookSaveWarm(benchmark::State& state) {
    Document& doc = bench::notebook_4096();
    SaveCache cache = new_save_cache();
    (void)write_notebook_container(make_save_snapshot(doc, {}), cache);
    for (auto _ : state) {
        auto bytes = write_notebook_container(make_save_snapshot(doc, {}), cache);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_NotebookSaveWarm)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace
}  // namespace bw
