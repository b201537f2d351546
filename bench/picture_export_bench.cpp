// Encoding a flattened 4096 × 4096 page for export: PNG (library default compression) and
// JPEG (quality 90, flattened onto white while encoding).
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/formats/jpeg_codec.h"
#include "core/formats/png_codec.h"

namespace bw {
namespace {

// A drawing-like page: a soft gradient behind, rings of opaque and translucent colour, and a
// transparent margin, so that the encoders see smooth areas, edges and alpha.
const PixelBuffer& drawing_page() {
    static const PixelBuffer page = [] {
        const uint32_t n = 4096;
        PixelBuffer p(n, n);
        for (uint32_t y = 0; y < n; ++y)
            for (uint32_t x = 0; x < n; ++x) {
                uint8_t* q = p.pixel(x, y);
                if (x < 128 || y < 128 || x >= n - 128 || y >= n - 128) continue;
                const float dx = float(x) - 2048.f, dy = float(y) - 2048.f;
                const float r = std::sqrt(dx * dx + dy * dy);
                const bool ring = std::fmod(r, 240.f) < 40.f;
                q[0] = uint8_t(ring ? 30 : 200 + (x >> 6) % 40);
                q[1] = uint8_t(ring ? 90 : 210 - (y >> 6) % 50);
                q[2] = uint8_t(ring ? 200 : 230);
                q[3] = uint8_t(ring ? 255 : ((x / 512 + y / 512) % 3 == 0 ? 160 : 255));
            }
        return p;
    }();
    return page;
}

void BM_ExportPng4096(benchmark::State& state) {
    const PixelBuffer& page = drawing_page();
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
    const PixelBuffer& page = drawing_page();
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
