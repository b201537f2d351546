// The export writers on large pages: PSD of 8 layers of 4096 × 4096, and the one-page PDF and
// the ICNS and ICO icons of a 4096 × 4096 picture.
#include <benchmark/benchmark.h>

#include "bench_pages.h"
#include "core/formats/icns_writer.h"
#include "core/formats/ico_writer.h"
#include "core/formats/pdf_writer.h"
#include "core/formats/psd_writer.h"

namespace bw {
namespace {

const PageSnapshot& eight_layer_page() {
    static const PageSnapshot page = [] {
        PageSnapshot p;
        p.width = p.height = 4096;
        for (int i = 0; i < 8; ++i) {
            Layer l;
            l.id = LayerId(i + 1);
            l.name = "Camada " + std::to_string(i + 1);
            l.opacity = i == 3 ? 0.5f : 1.f;
            l.content = PixelContent{SharedPixels(bench::make_drawing_page(4096, float(i) * 30.f)), std::nullopt,
                                     std::nullopt, 0, 0};
            p.layers.push_back(std::move(l));
        }
        return p;
    }();
    return page;
}

// The whole file built in memory, as the bytes form returns it.
void BM_PsdEightLayers4096_InMemory(benchmark::State& state) {
    const PageSnapshot& page = eight_layer_page();
    bench::time_writer(state, [&] { return write_psd(page, false); });
}
BENCHMARK(BM_PsdEightLayers4096_InMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

// Streamed to a sink that only counts: the writer's own cost.
void BM_PsdEightLayers4096_Streamed(benchmark::State& state) {
    const PageSnapshot& page = eight_layer_page();
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        Status s = write_psd(page, false, [&](std::span<const uint8_t> b) -> Status {
            bytes += b.size();
            return {};
        });
        benchmark::DoNotOptimize(s);
    }
    state.counters["file_MiB"] = double(bytes) / (1 << 20);
}
BENCHMARK(BM_PsdEightLayers4096_Streamed)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Pdf4096(benchmark::State& state) {
    const PixelBuffer& page = bench::drawing_page();
    bench::time_writer(state, [&] { return write_pdf(page); }, int64_t(page.data.size()));
}
BENCHMARK(BM_Pdf4096)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Icns4096(benchmark::State& state) {
    const PixelBuffer& page = bench::drawing_page();
    bench::time_writer(state, [&] { return write_icns(page); });
}
BENCHMARK(BM_Icns4096)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Ico4096(benchmark::State& state) {
    const PixelBuffer& page = bench::drawing_page();
    bench::time_writer(state, [&] { return write_ico(page); });
}
BENCHMARK(BM_Ico4096)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace bw
