// Pages shared by the export benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "core/base/pixel_buffer.h"

namespace bw::bench {

// A drawing-like page: a soft gradient behind, rings of opaque and translucent colour, and a
// transparent margin, so that the encoders see smooth areas, edges and alpha. `phase` moves
// the rings, so that several layers differ.
inline PixelBuffer make_drawing_page(uint32_t n = 4096, float phase = 0.f) {
    PixelBuffer p(n, n);
    const float c = float(n) / 2.f;
    for (uint32_t y = 0; y < n; ++y)
        for (uint32_t x = 0; x < n; ++x) {
            uint8_t* q = p.pixel(x, y);
            if (x < 128 || y < 128 || x >= n - 128 || y >= n - 128) continue;
            const float dx = float(x) - c, dy = float(y) - c;
            const float r = std::sqrt(dx * dx + dy * dy) + phase;
            const bool ring = std::fmod(r, 240.f) < 40.f;
            q[0] = uint8_t(ring ? 30 : 200 + (x >> 6) % 40);
            q[1] = uint8_t(ring ? 90 : 210 - (y >> 6) % 50);
            q[2] = uint8_t(ring ? 200 : 230);
            q[3] = uint8_t(ring ? 255 : ((x / 512 + y / 512) % 3 == 0 ? 160 : 255));
        }
    return p;
}

inline const PixelBuffer& drawing_page() {
    static const PixelBuffer page = make_drawing_page();
    return page;
}

// Times `write()` (returning a Result of bytes) and reports the file size; with
// `input_bytes`, also the rate over the input.
template <class F>
void time_writer(benchmark::State& state, F&& write, int64_t input_bytes = 0) {
    size_t bytes = 0;
    for (auto _ : state) {
        auto r = write();
        bytes = r.ok() ? r->size() : 0;
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["file_MiB"] = double(bytes) / (1 << 20);
    if (input_bytes) state.SetBytesProcessed(int64_t(state.iterations()) * input_bytes);
}

}  // namespace bw::bench
