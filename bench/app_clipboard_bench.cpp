// The clipboard with a 4096 × 4096 page, through the real GTK clipboard on a private Xvfb
// server: "Copiar" (compose the page, take the clipboard, the worker's one PNG encoding,
// waited for), pasting the program's own copy back as a layer, and pasting it when the kept
// pixels are gone and its PNG is decoded, as a picture of another program is. Skips
// without Xvfb.
#include <benchmark/benchmark.h>

#include "app/documents/clipboard_commands.h"
#include "app/commands/clipboard_image.h"
#include "bench/bench_app_pages.h"
#include "bench/bench_pages.h"
#include "tests/app/private_xvfb.h"

namespace {

// A private Xvfb that is never destroyed: the clipboard's GTK thread lives until the process
// exits, so the server must outlive every destructor (it ends with the process).
bool start_xvfb() {
    static const bw::test::PrivateXvfb* server = new bw::test::PrivateXvfb("1280x800x24");
    return server->ok();
}

std::unique_ptr<bw::AppState> page_state() { return bw::bench::one_layer_state(bw::bench::drawing_page()); }

// The PNG of the state's last copy, once the worker has made it.
size_t wait_for_png(bw::AppState& app) {
    const bw::platform::ClipboardImageData data = bw::clipboard_port(app).read_image();
    return data.own_offer ? data.own_png.get().size() : 0;
}

void BM_ClipboardCopyPage4096(benchmark::State& state) {
    if (!start_xvfb()) return state.SkipWithError("no Xvfb");
    auto app = page_state();
    size_t png = 0;
    for (auto _ : state) {
        bw::copy_page_image(*app, 0);
        png = wait_for_png(*app);
        if (png == 0) return state.SkipWithError("the clipboard refused the copy");
    }
    state.counters["png_MB"] = static_cast<double>(png) / 1e6;
}
BENCHMARK(BM_ClipboardCopyPage4096)->Unit(benchmark::kMillisecond)->UseRealTime();

void paste_back(benchmark::State& state, bool keep_pixels) {
    if (!start_xvfb()) return state.SkipWithError("no Xvfb");
    auto app = page_state();
    bw::copy_page_image(*app, 0);
    if (wait_for_png(*app) == 0) return state.SkipWithError("the clipboard refused the copy");
    const auto kept = app->clipboard.own_image;
    for (auto _ : state) {
        state.PauseTiming();
        app->doc.layers.resize(1);
        app->doc.undo.clear();
        app->clipboard.own_image = keep_pixels ? kept : std::nullopt;
        state.ResumeTiming();
        bw::paste_from_clipboard(*app, 0);
        if (app->doc.layers.size() != 2) return state.SkipWithError("nothing pasted");
    }
}

void BM_ClipboardPasteBack4096(benchmark::State& state) { paste_back(state, true); }
BENCHMARK(BM_ClipboardPasteBack4096)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ClipboardPasteDecoded4096(benchmark::State& state) { paste_back(state, false); }
BENCHMARK(BM_ClipboardPasteDecoded4096)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
