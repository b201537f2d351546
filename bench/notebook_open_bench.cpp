// Opening the 4096 × 4096 notebook of the save benchmark (4 painted layers as PNG entries,
// an ink layer of 2,000 strokes replayed): from the file's bytes to a filled document.
#include <benchmark/benchmark.h>

#include "bench/bench_notebook.h"
#include "core/formats/notebook_reader.h"
#include "core/formats/notebook_writer.h"

namespace bw {
namespace {

const std::vector<uint8_t>& notebook_file() {
    static const std::vector<uint8_t> bytes = [] {
        SaveCache cache = new_save_cache();
        return *write_notebook_container(make_save_snapshot(bench::notebook_4096(), {}), cache);
    }();
    return bytes;
}

void BM_NotebookOpen(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = notebook_file();
    for (auto _ : state) {
        Document doc;
        Result<NotebookViewState> r = read_notebook_container(doc, bytes);
        if (!r) state.SkipWithError(r.error().c_str());
        benchmark::DoNotOptimize(doc);
    }
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_NotebookOpen)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace
}  // namespace bw
