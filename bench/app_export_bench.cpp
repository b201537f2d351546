// Exporting a 4096 × 4096 page through the save path the user takes: the page's two layers
// composed, encoded as PNG or JPEG (quality 92, flattened onto white), written to a temporary
// file beside the target, flushed to the disk and renamed over the target, then the document
// marked saved.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/state/app_state.h"
#include "app/documents/export_document.h"
#include "bench_pages.h"

namespace bw {
namespace {

Layer page_layer(LayerId id, PixelBuffer pixels) {
    Layer l;
    l.id = id;
    l.name = "Camada";
    l.content = PixelContent{SharedPixels(std::move(pixels)), std::nullopt, std::nullopt, 0, 0};
    return l;
}

void export_page(benchmark::State& state, const char* name) {
    auto app = make_app_state(default_preferences());
    Document& doc = app->doc;
    doc.width = doc.height = 4096;
    doc.layers.push_back(page_layer(doc.new_layer_id(), bench::drawing_page()));
    doc.layers.push_back(page_layer(doc.new_layer_id(), bench::make_drawing_page(4096, 120.f)));
    doc.layers.back().opacity = 0.5f;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("bw-export-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path target = dir / name;
    for (auto _ : state) {
        if (!export_document_to(*app, target, 0)) state.SkipWithError(app->status_text.c_str());
    }
    state.counters["file_MiB"] = double(std::filesystem::file_size(target)) / (1 << 20);
    std::filesystem::remove_all(dir);
}

void BM_ExportPagePng4096(benchmark::State& state) { export_page(state, "page.png"); }
void BM_ExportPageJpeg4096(benchmark::State& state) { export_page(state, "page.jpg"); }
BENCHMARK(BM_ExportPagePng4096)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportPageJpeg4096)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace bw
