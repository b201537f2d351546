// Encoding a flattened 4096 × 4096 page for export: PNG (library default compression) and
// JPEG (quality 90, flattened onto white while encoding).
#include <benchmark/benchmark.h>

#include "core/formats/jpeg_codec.h"
#include "core/formats/png_codec.h"
#include "bench_pages.h"

namespace bw {
namespace {

void BM_ExportPng4096(benchmark::State& state) {
    const PixelBuffer& page = bench::drawing_page();
    size_t bytes = 0;
    for (auto _ : state) {
        auto r = encode_png_export(page);
        bytes = r.ok() ? r->size() : 0;
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["file_MiB"] = double(bytes) / (1 << 20);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page.data.size()));
}
BENCHMARK(BM_ExportPng4096)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportJpeg4096(benchmark::State& state) {
    const PixelBuffer& page = bench::drawing_page();
    size_t bytes = 0;
    for (auto _ : state) {
        auto r = encode_jpeg(page, 90);
        bytes = r.ok() ? r->size() : 0;
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["file_MiB"] = double(bytes) / (1 << 20);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page.data.size()));
}
BENCHMARK(BM_ExportJpeg4096)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace bw
