// Our PNG encoder against libpng's default settings, on the same painted 4096 × 4096 layer.
#include <benchmark/benchmark.h>
#include <png.h>

#include <vector>

#include "bench/bench_pictures.h"
#include "core/formats/png_encoder.h"

namespace bw {
namespace {

const PixelBuffer& picture() {
    static const PixelBuffer p = bench::painted_layer(4096, 4096, 7);
    return p;
}

// Arguments: deflate level, and the threads (0: the whole pool, 1: one core).
void BM_PngEncodeOurs(benchmark::State& state) {
    const PixelBuffer& img = picture();
    size_t size = 0;
    for (auto _ : state) {
        auto png = encode_png(view_of(img), static_cast<int>(state.range(0)), static_cast<size_t>(state.range(1)));
        size = png->size();
        benchmark::DoNotOptimize(png);
    }
    state.counters["bytes"] = static_cast<double>(size);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * img.data.size()));
}
BENCHMARK(BM_PngEncodeOurs)
    ->ArgsProduct({{1, kPngFastLevel}, {1, 0}})
    ->ArgNames({"level", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void write_to_vector(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

void BM_PngEncodeLibpngDefault(benchmark::State& state) {
    const PixelBuffer& img = picture();
    size_t size = 0;
    for (auto _ : state) {
        std::vector<uint8_t> out;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_set_write_fn(png, &out, write_to_vector, nullptr);
        png_set_IHDR(png, info, img.width, img.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (uint32_t y = 0; y < img.height; ++y) png_write_row(png, img.pixel(0, y));
        png_write_end(png, info);
        png_destroy_write_struct(&png, &info);
        size = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.counters["bytes"] = static_cast<double>(size);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * img.data.size()));
}
BENCHMARK(BM_PngEncodeLibpngDefault)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace bw
