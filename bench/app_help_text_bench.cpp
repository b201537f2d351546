// The help windows rebuild their text in every frame they are open: the about document is
// read again, the what's-new paragraphs are built again. Both must stay far below a frame.
#include <benchmark/benchmark.h>

#include "app/dialogs/help_windows.h"
#include "app/help/help_rtf.h"
#include "app/help/help_texts.h"
#include "imgui.h"
#include "tests/app/headless_context.h"

namespace bw {
namespace {

void BM_ReadAboutDocument(benchmark::State& state) {
    const std::string_view doc = about_document(Language::Portuguese);
    for (auto _ : state) benchmark::DoNotOptimize(parse_help_rtf(doc));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_ReadAboutDocument)->Unit(benchmark::kMicrosecond);

void BM_AboutParagraphs(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(about_paragraphs(Language::English));
}
BENCHMARK(BM_AboutParagraphs)->Unit(benchmark::kMicrosecond);

void BM_WhatsNewParagraphs(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(whats_new_paragraphs(Language::Spanish));
}
BENCHMARK(BM_WhatsNewParagraphs)->Unit(benchmark::kMicrosecond);

// The three help windows open together, Dear ImGui's layout and draw lists included.
void BM_HelpWindowsFrame(benchmark::State& state) {
    const test::HeadlessContext ui(ImVec2(1600, 900));
    auto app = make_app_state(default_preferences());
    app->about_open = app->whats_new_open = app->shortcuts_open = true;
    for (auto _ : state) {
        ImGui::NewFrame();
        help_windows(*app);
        ImGui::Render();
        benchmark::DoNotOptimize(ImGui::GetDrawData()->TotalVtxCount);
    }
}
BENCHMARK(BM_HelpWindowsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bw
