// Opening the 4096 × 4096 notebook of the save benchmark (4 painted layers as PNG entries,
// an ink layer of 2,000 strokes replayed): from the file's bytes to a filled document. Beside
// it, the reference it is judged by: inflating one of its layers on one core with zlib (and,
// for comparison, with libdeflate), and decoding one layer by each path.
#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <zlib.h>

#include "bench/bench_notebook.h"
#include "core/formats/notebook_png_decode.h"
#include "core/formats/notebook_reader.h"
#include "core/formats/notebook_writer.h"
#include "core/formats/png_codec.h"
#include "core/formats/png_encoder.h"

namespace bw {
namespace {

const std::vector<uint8_t>& notebook_file() {
    static const std::vector<uint8_t> bytes = [] {
        SaveCache cache = new_save_cache();
        return *write_notebook_container(make_save_snapshot(bench::notebook_4096(), {}), cache);
    }();
    return bytes;
}

void BM_NotebookOpen(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = notebook_file();
    for (auto _ : state) {
        Document doc;
        Result<NotebookViewState> r = read_notebook_container(doc, bytes);
        if (!r) state.SkipWithError(r.error().c_str());
        benchmark::DoNotOptimize(doc);
    }
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_NotebookOpen)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The first painted layer of the notebook as its PNG entry, and that entry's zlib stream.
const std::vector<uint8_t>& layer_png() {
    static const std::vector<uint8_t> png = [] {
        const PixelBuffer& px = *bench::notebook_4096().layers[0].pixels()->pixels;
        return *encode_png(view_of(px), kPngFastLevel);
    }();
    return png;
}

std::span<const uint8_t> layer_stream() {
    const std::vector<uint8_t>& png = layer_png();
    // Signature and IHDR, then the one IDAT chunk: its 8-byte head and the stream.
    const size_t at = 8 + 25;
    const uint32_t len = uint32_t{png[at]} << 24 | uint32_t{png[at + 1]} << 16 | uint32_t{png[at + 2]} << 8 | png[at + 3];
    return {png.data() + at + 8, len};
}

constexpr size_t kLayerRaw = size_t{4096} * (4 * 4096 + 1);

void BM_NotebookLayerInflateZlib(benchmark::State& state) {
    const std::span<const uint8_t> stream = layer_stream();
    std::vector<uint8_t> out(kLayerRaw);
    for (auto _ : state) {
        uLongf n = static_cast<uLongf>(out.size());
        if (uncompress(out.data(), &n, stream.data(), static_cast<uLong>(stream.size())) != Z_OK || n != out.size())
            state.SkipWithError("inflate failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLayerRaw));
}
BENCHMARK(BM_NotebookLayerInflateZlib)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NotebookLayerInflateLibdeflate(benchmark::State& state) {
    const std::span<const uint8_t> stream = layer_stream();
    std::vector<uint8_t> out(kLayerRaw);
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    for (auto _ : state) {
        if (libdeflate_zlib_decompress(d, stream.data(), stream.size(), out.data(), out.size(), nullptr) != LIBDEFLATE_SUCCESS)
            state.SkipWithError("inflate failed");
        benchmark::DoNotOptimize(out.data());
    }
    libdeflate_free_decompressor(d);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLayerRaw));
}
BENCHMARK(BM_NotebookLayerInflateLibdeflate)->Unit(benchmark::kMillisecond)->UseRealTime();

// Argument 0: the notebook path; 1: the general PNG decoder.
void BM_NotebookLayerDecode(benchmark::State& state) {
    const std::vector<uint8_t>& png = layer_png();
    for (auto _ : state) {
        if (state.range(0) == 0) {
            auto px = decode_notebook_png_fast(png);
            if (!px) state.SkipWithError("not decoded");
            benchmark::DoNotOptimize(px);
        } else {
            auto px = decode_png(png);
            if (!px) state.SkipWithError("not decoded");
            benchmark::DoNotOptimize(px);
        }
    }
}
BENCHMARK(BM_NotebookLayerDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace bw
