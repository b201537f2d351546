// Encoding a flattened 4096 × 4096 page for export: PNG (our encoder at the export level) and
// JPEG (quality 90, flattened onto white while encoding).
#include <benchmark/benchmark.h>

#include "core/formats/jpeg_codec.h"
#include "core/formats/png_codec.h"
#include "bench_pages.h"

namespace bw {
namespace {

void BM_ExportPng4096(benchmark::State& state) {
    const PixelBuffer& page = bench::drawing_page();
    bench::time_writer(state, [&] { return encode_png_export(page); }, int64_t(page.data.size()));
}
BENCHMARK(BM_ExportPng4096)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportJpeg4096(benchmark::State& state) {
    const PixelBuffer& page = bench::drawing_page();
    bench::time_writer(state, [&] { return encode_jpeg(page, 90); }, int64_t(page.data.size()));
}
BENCHMARK(BM_ExportJpeg4096)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace bw
