// Resizing a 4096 × 4096 image with one painted pixel layer to 2048 × 2048, with each filter
// of the resize dialog.
#include <benchmark/benchmark.h>

#include "bench_pictures.h"
#include "core/render/image_resize.h"

namespace bw {
namespace {

const PixelBuffer& painted_4096() {
    static const PixelBuffer p = bench::painted_layer(4096, 4096, 11);
    return p;
}

void BM_ResizeImage_4096_to_2048(benchmark::State& state) {
    const auto filter = static_cast<ResizeFilter>(state.range(0));
    Document doc;
    doc.width = doc.height = 4096;
    Layer layer;
    layer.id = doc.new_layer_id();
    layer.content = PixelContent{SharedPixels(painted_4096()), std::nullopt, std::nullopt, 0, 0};
    doc.layers.push_back(std::move(layer));
    const std::vector<Layer> start = clone_layers(doc.layers);
    for (auto _ : state) {
        state.PauseTiming();
        doc.layers = clone_layers(start);  // shares the source pixels: no copy
        doc.width = doc.height = 4096;
        state.ResumeTiming();
        const Status s = resize_image(doc, 2048, 2048, filter);
        benchmark::DoNotOptimize(s.ok());
    }
    state.SetItemsProcessed(state.iterations() * int64_t{4096} * 4096);
}
// 0 automatic (Lanczos when shrinking), 1 nearest, 2 bilinear, 3 bicubic, 4 Lanczos.
BENCHMARK(BM_ResizeImage_4096_to_2048)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace bw
