// The resampler and image rotation on large pictures.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/render/image_rotation.h"
#include "core/render/resample.h"

namespace bw {
namespace {

// Channels wrap modulo 256 through the casts: at x = 64, y = 1 red is 449 - 256 = 193 and blue 65.
// Every 64th column, starting at x = 0, has alpha 0 but keeps its colour, so the input mixes
// transparent and opaque pixels.
PixelBuffer pattern(uint32_t w, uint32_t h) {
    PixelBuffer p(w, h);
    for (uint32_t y = 0; y < h; ++y) {
        uint8_t* row = p.pixel(0, y);
        for (uint32_t x = 0; x < w; ++x) {
            row[x * 4 + 0] = static_cast<uint8_t>(x * 7 + y);
            row[x * 4 + 1] = static_cast<uint8_t>(y * 3);
            row[x * 4 + 2] = static_cast<uint8_t>(x ^ y);
            row[x * 4 + 3] = static_cast<uint8_t>(x % 64 == 0 ? 0 : 255);
        }
    }
    return p;
}

void BM_Lanczos3_8192_to_3000(benchmark::State& state) {
    const PixelBuffer src = pattern(8192, 8192);
    for (auto _ : state) benchmark::DoNotOptimize(resample_image(src, 3000, 3000, ResampleFilter::Lanczos3));
    // Items are source pixels, about 67 million a run, not the 9 million written.
    state.SetItemsProcessed(state.iterations() * int64_t{8192} * 8192);
}
BENCHMARK(BM_Lanczos3_8192_to_3000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Items are output pixels (5596 × 5596 for a 4096² input at 30°). Wall time: run the
// program under `taskset -c 0` for the figure of one core.
void BM_RotateImage_4096_30deg(benchmark::State& state) {
    const PixelBuffer src = pattern(4096, 4096);
    int64_t out = 0;
    for (auto _ : state) {
        PixelBuffer r = rotate_image(src, 30);
        // The turned size is known only from the result: 4096 × (cos 30° + sin 30°) ≈ 5595.2,
        // hence 5596 a side. Each run yields the same value, so the last one serves for the total.
        out = int64_t{r.width} * r.height;
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations() * out);
}
BENCHMARK(BM_RotateImage_4096_30deg)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RotateImage_4096_90deg(benchmark::State& state) {
    const PixelBuffer src = pattern(4096, 4096);
    for (auto _ : state) benchmark::DoNotOptimize(rotate_image(src, 90));
    // A quarter turn of a square keeps its pixel count, so this input count compares directly with
    // the output count of the 30° run.
    state.SetItemsProcessed(state.iterations() * int64_t{4096} * 4096);
}
BENCHMARK(BM_RotateImage_4096_90deg)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace bw
