// Our PNG encoder against libpng's default settings, on the same painted 4096 × 4096 layer,
// and its deflate work: the bands deflated on one core.
#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <png.h>

#include <vector>

#include "bench/bench_pictures.h"
#include "core/formats/deflate.h"
#include "core/formats/deflate_encoder.h"
#include "core/formats/png_encoder.h"

namespace bw {
namespace {

const PixelBuffer& picture() {
    static const PixelBuffer p = bench::painted_layer(4096, 4096, 7);
    return p;
}

// Arguments: deflate level (4 is the setting of saves and the clipboard, 6 the export's),
// and the threads (0: the whole pool, 1: one core).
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
    ->ArgsProduct({{1, kPngFastLevel, 6}, {1, 0}})
    ->ArgNames({"level", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// The picture's rows as the encoder filters them, cut into the 16 bands the pool would
// deflate: inflated back from the encoder's own file.
std::vector<std::vector<uint8_t>> filtered_bands(int level) {
    const PixelBuffer& img = picture();
    const auto png = encode_png(view_of(img), level, 1);
    const size_t raw = size_t{img.height} * (img.width * 4 + 1);
    std::vector<uint8_t> rows(raw);
    const size_t at = 8 + 25;  // signature and IHDR; then the one IDAT chunk
    const uint32_t len =
        uint32_t{(*png)[at]} << 24 | uint32_t{(*png)[at + 1]} << 16 | uint32_t{(*png)[at + 2]} << 8 | (*png)[at + 3];
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    libdeflate_zlib_decompress(d, png->data() + at + 8, len, rows.data(), raw, nullptr);
    libdeflate_free_decompressor(d);
    std::vector<std::vector<uint8_t>> bands;
    for (size_t b = 0; b < 16; ++b)
        bands.emplace_back(rows.begin() + ptrdiff_t(b * raw / 16), rows.begin() + ptrdiff_t((b + 1) * raw / 16));
    return bands;
}

// Deflating the 16 bands on one core, at the save setting (4) and the export setting (6):
// by our encoder, which ends every band in the sync flush that lets the next band follow
// it (encoder:1, what the PNG encoder does), and by libdeflate, whose streams end in a final
// block and could not be joined as they are (encoder:0, for reference). The bands' deflated
// size is the "bytes" counter.
void BM_PngBandDeflate(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const bool ours = state.range(1) != 0;
    const auto bands = filtered_bands(level);
    std::vector<uint8_t> out(bands[0].size() * 2 + 1024);
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const auto& band : bands)
            bytes += ours ? encode_deflate_piece(band, level, false, out.data(), out.size())
                          : libdeflate_deflate_compress(thread_compressor(level), band.data(), band.size(), out.data(),
                                                        out.size());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PngBandDeflate)
    ->ArgsProduct({{kPngFastLevel, 6}, {0, 1}})
    ->ArgNames({"level", "encoder"})
    ->Unit(benchmark::kMillisecond);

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
