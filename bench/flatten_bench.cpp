// Flattening a stack of page-sized layers.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/render/flatten.h"

namespace bw {
namespace {

constexpr uint32_t kSide = 4096;

// Eight 4096² layers: an opaque background, then translucent and partly transparent layers
// (some at half opacity), the mix that makes every pixel take the full source-over path.
std::vector<Layer> eight_layers() {
    std::vector<Layer> layers;
    for (int i = 0; i < 8; ++i) {
        PixelBuffer p(kSide, kSide);
        for (uint32_t y = 0; y < kSide; ++y) {
            uint8_t* row = p.pixel(0, y);
            for (uint32_t x = 0; x < kSide; ++x) {
                row[x * 4 + 0] = static_cast<uint8_t>(x + i * 30);
                row[x * 4 + 1] = static_cast<uint8_t>(y + i * 50);
                row[x * 4 + 2] = static_cast<uint8_t>(i * 31);
                row[x * 4 + 3] = i == 0 ? 255 : static_cast<uint8_t>((x * 3 + y + i * 17) % 256);
            }
        }
        Layer l;
        l.id = static_cast<LayerId>(i + 1);
        l.opacity = i % 3 == 2 ? 0.5f : 1.0f;
        l.content = PixelContent{SharedPixels(std::move(p)), std::nullopt, std::nullopt, 0, 0};
        layers.push_back(std::move(l));
    }
    return layers;
}

void BM_Flatten_8x4096(benchmark::State& state) {
    const auto layers = eight_layers();
    for (auto _ : state) benchmark::DoNotOptimize(flatten_layers(layers, kSide, kSide));
    state.SetItemsProcessed(state.iterations() * 8 * int64_t{kSide} * kSide);
}
BENCHMARK(BM_Flatten_8x4096)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace bw
