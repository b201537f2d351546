// The yardstick of the ink replay: zlib inflating one painted 4096 × 4096 RGBA layer on one
// core, measured in the same run as the figures compared against it.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <vector>

#include "bench/bench_pictures.h"

namespace bw {
namespace {

// The painted layer of the notebook benchmarks as one zlib stream at zlib's default level.
const std::vector<uint8_t>& deflated_layer() {
    static const std::vector<uint8_t> stream = [] {
        const PixelBuffer layer = bench::painted_layer(4096, 4096, 100);
        uLongf size = compressBound(layer.data.size());
        std::vector<uint8_t> out(size);
        if (compress2(out.data(), &size, layer.data.data(), layer.data.size(), Z_DEFAULT_COMPRESSION) != Z_OK)
            out.clear();
        out.resize(size);
        return out;
    }();
    return stream;
}

void BM_InflateReference4096(benchmark::State& state) {
    const std::vector<uint8_t>& stream = deflated_layer();
    std::vector<uint8_t> pixels(size_t{4096} * 4096 * 4);
    for (auto _ : state) {
        uLongf size = pixels.size();
        if (stream.empty() || uncompress(pixels.data(), &size, stream.data(), stream.size()) != Z_OK ||
            size != pixels.size()) {
            state.SkipWithError("the layer did not inflate");
            return;
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    state.counters["deflated_bytes"] = static_cast<double>(stream.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * pixels.size()));
}
BENCHMARK(BM_InflateReference4096)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace bw
