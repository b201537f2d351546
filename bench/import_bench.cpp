// Opening large files: a PSD of 8 layers of 4096 × 4096 (our own raw export, and the same
// layers PackBits-compressed as other programs write them), with the peak memory of opening
// it from disk, and one PDF page drawn 4096 pixels wide, once as vector drawing with text and
// once as our own picture export.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench_pages.h"
#include "core/formats/pdf_import.h"
#include "core/formats/pdf_writer.h"
#include "core/formats/psd_import.h"
#include "core/formats/psd_writer.h"
#include "tests/formats/pdf_craft.h"
#include "tests/formats/psd_craft.h"

namespace bw {
namespace {

constexpr uint32_t kSide = 4096;

const std::vector<PixelBuffer>& eight_layers() {
    static const std::vector<PixelBuffer> layers = [] {
        std::vector<PixelBuffer> v;
        for (int i = 0; i < 8; ++i) v.push_back(bench::make_drawing_page(kSide, float(i) * 30.f));
        return v;
    }();
    return layers;
}

const std::vector<uint8_t>& raw_psd() {
    static const std::vector<uint8_t> bytes = [] {
        PageSnapshot p;
        p.width = p.height = kSide;
        for (int i = 0; i < 8; ++i) {
            Layer l;
            l.name = "Camada " + std::to_string(i + 1);
            l.content = PixelContent{SharedPixels(eight_layers()[size_t(i)]), std::nullopt, std::nullopt, 0, 0};
            p.layers.push_back(std::move(l));
        }
        return *write_psd(p, false);
    }();
    return bytes;
}

const std::vector<uint8_t>& rle_psd() {
    static const std::vector<uint8_t> bytes = [] {
        test::CraftPsd p;
        p.width = p.height = kSide;
        for (const PixelBuffer& px : eight_layers()) {
            test::CraftLayer l;
            l.bottom = l.right = int32_t(kSide);
            l.pascal = "camada";
            const int16_t ids[4] = {0, 1, 2, -1};
            for (int c = 0; c < 4; ++c) {
                std::vector<uint8_t> plane(px.pixel_count());
                for (size_t i = 0; i < plane.size(); ++i) plane[i] = px.data[i * 4 + size_t(c)];
                l.channels.push_back({ids[c], test::plane(plane, kSide, test::Packing::Rle)});
            }
            p.layers.push_back(std::move(l));
        }
        return test::craft_psd(p);
    }();
    return bytes;
}

void time_psd(benchmark::State& state, const std::vector<uint8_t>& bytes) {
    size_t layers = 0;
    for (auto _ : state) {
        auto r = import_psd_layers(bytes);
        layers = r.ok() ? r->layers.size() : 0;
        benchmark::DoNotOptimize(layers);
    }
    if (layers != 8) state.SkipWithError("the PSD did not open with its 8 layers");
    state.counters["file_MiB"] = double(bytes.size()) / (1 << 20);
}

// A file of a few hundred kilobytes whose one layer starts 2^28 rows above the canvas: the
// rows off the page must be inflated in large pieces, not one call each.
void BM_PsdImportZipLayerFarAbove(benchmark::State& state) {
    static const std::vector<uint8_t> bytes = test::craft_psd(test::zip_layer_far_above(uint32_t(1) << 28, 200));
    for (auto _ : state) {
        auto r = import_psd_layers(bytes);
        if (!r.ok() || r->layers.size() != 1) state.SkipWithError("the PSD did not open with its layer");
        benchmark::DoNotOptimize(r);
    }
    state.counters["file_KiB"] = double(bytes.size()) / 1024;
}
BENCHMARK(BM_PsdImportZipLayerFarAbove)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PsdImportEightLayers4096_Raw(benchmark::State& state) { time_psd(state, raw_psd()); }
BENCHMARK(BM_PsdImportEightLayers4096_Raw)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PsdImportEightLayers4096_Rle(benchmark::State& state) { time_psd(state, rle_psd()); }
BENCHMARK(BM_PsdImportEightLayers4096_Rle)->Unit(benchmark::kMillisecond)->UseRealTime();

// Inserting the same file as one layer: reading, then flattening the visible layers.
void BM_PsdImportEightLayers4096_Flattened(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = raw_psd();
    for (auto _ : state) {
        auto r = import_psd_layers(bytes);
        auto flat = flatten_psd_layers(*r);
        benchmark::DoNotOptimize(flat);
    }
}
BENCHMARK(BM_PsdImportEightLayers4096_Flattened)->Unit(benchmark::kMillisecond)->UseRealTime();

// The file on disk, written once per run.
const std::filesystem::path& psd_on_disk(const std::vector<uint8_t>& bytes, const char* name) {
    static std::vector<std::pair<std::string, std::filesystem::path>> written;
    for (const auto& [n, p] : written)
        if (n == name) return p;
    const std::filesystem::path p =
        std::filesystem::temp_directory_path() / ("bw-bench-" + std::to_string(::getpid()) + "-" + name + ".psd");
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    static struct Cleanup {
        std::vector<std::filesystem::path> paths;
        ~Cleanup() {
            for (const auto& p : paths) std::filesystem::remove(p);
        }
    } cleanup;
    cleanup.paths.push_back(p);
    written.emplace_back(name, p);
    return written.back().second;
}

// Opens the file in a fresh process and gives that process's peak resident memory in MiB, or a
// negative value when it did not open.
double open_peak_mib(const std::filesystem::path& file, const char* mode) {
    const std::string command = std::string(BW_PSD_OPEN_PEAK) + " " + mode + " '" + file.string() + "'";
    FILE* out = ::popen(command.c_str(), "r");
    if (!out) return -1;
    unsigned long long kib = 0;
    const bool read = std::fscanf(out, "%llu", &kib) == 1;
    if (::pclose(out) != 0 || !read) return -1;
    return double(kib) / 1024.0;
}

// Opening the PSD from disk as the program does, each time in a new process: the time and the
// peak memory. "Mapped" is how the program opens it; "ReadWhole" reads every byte into memory
// first, as it used to, for comparison.
void time_psd_open(benchmark::State& state, const std::vector<uint8_t>& bytes, const char* name, const char* mode) {
    const std::filesystem::path& file = psd_on_disk(bytes, name);
    double peak = 0;
    for (auto _ : state) {
        peak = open_peak_mib(file, mode);
        if (peak < 0) state.SkipWithError("the PSD did not open");
    }
    state.counters["peak_MiB"] = peak;
    state.counters["file_MiB"] = double(bytes.size()) / (1 << 20);
}

void BM_PsdOpenFromDisk4096_Raw_Mapped(benchmark::State& state) { time_psd_open(state, raw_psd(), "raw", "map"); }
BENCHMARK(BM_PsdOpenFromDisk4096_Raw_Mapped)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
void BM_PsdOpenFromDisk4096_Raw_ReadWhole(benchmark::State& state) { time_psd_open(state, raw_psd(), "raw", "read"); }
BENCHMARK(BM_PsdOpenFromDisk4096_Raw_ReadWhole)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
void BM_PsdOpenFromDisk4096_Rle_Mapped(benchmark::State& state) { time_psd_open(state, rle_psd(), "rle", "map"); }
BENCHMARK(BM_PsdOpenFromDisk4096_Rle_Mapped)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
void BM_PsdOpenFromDisk4096_Rle_ReadWhole(benchmark::State& state) { time_psd_open(state, rle_psd(), "rle", "read"); }
BENCHMARK(BM_PsdOpenFromDisk4096_Rle_ReadWhole)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// A 2048 × 1536 point page (4096 × 3072 pixels at the 144 pixels per inch cap): 600 filled
// and stroked curves in many colours, and 60 lines of text in a standard face.
std::vector<uint8_t> vector_pdf() {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::string content;
    char buf[256];
    for (int i = 0; i < 600; ++i) {
        const double x = u(rng) * 2048, y = u(rng) * 1536, r = 10 + u(rng) * 120, k = 0.5523 * r;
        std::snprintf(buf, sizeof buf, "%.3f %.3f %.3f rg %.3f %.3f %.3f RG %.1f w\n", u(rng), u(rng), u(rng), u(rng),
                      u(rng), u(rng), 1 + u(rng) * 6);
        content += buf;
        std::snprintf(buf, sizeof buf,
                      "%.1f %.1f m %.1f %.1f %.1f %.1f %.1f %.1f c %.1f %.1f %.1f %.1f %.1f %.1f c "
                      "%.1f %.1f %.1f %.1f %.1f %.1f c %.1f %.1f %.1f %.1f %.1f %.1f c B\n",
                      x + r, y, x + r, y + k, x + k, y + r, x, y + r, x - k, y + r, x - r, y + k, x - r, y, x - r, y - k,
                      x - k, y - r, x, y - r, x + k, y - r, x + r, y - k, x + r, y);
        content += buf;
    }
    content += "0 0 0 rg BT /F1 22 Tf 40 1500 Td 26 TL\n";
    for (int i = 0; i < 60; ++i) content += "(Brushwright opens this page at one hundred and forty-four pixels per inch.) '\n";
    content += "ET\n";

    return test::pdf_of_objects({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                 "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 2048 1536] /Contents 4 0 R "
                                 "/Resources << /Font << /F1 5 0 R >> >> >>",
                                 test::stream_object(content), "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"});
}

void time_pdf(benchmark::State& state, const std::vector<uint8_t>& bytes) {
    uint32_t width = 0;
    for (auto _ : state) {
        auto r = import_pdf(bytes);
        width = r.ok() ? r->front().width : 0;
        benchmark::DoNotOptimize(width);
    }
    if (width != 4096) state.SkipWithError("the page was not drawn 4096 pixels wide");
}

void BM_PdfImportVectorPage4096(benchmark::State& state) {
    static const std::vector<uint8_t> bytes = vector_pdf();
    time_pdf(state, bytes);
}
BENCHMARK(BM_PdfImportVectorPage4096)->Unit(benchmark::kMillisecond)->UseRealTime();

// Our own export of a 2731 × 2731 picture: a page of 2048.25 points a side, 4096 pixels.
void BM_PdfImportPicturePage4096(benchmark::State& state) {
    static const std::vector<uint8_t> bytes = *write_pdf(bench::make_drawing_page(2731));
    time_pdf(state, bytes);
}
BENCHMARK(BM_PdfImportPicturePage4096)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace bw
