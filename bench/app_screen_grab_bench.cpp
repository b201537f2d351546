// Full-screen grab of a 1920 × 1080 screen into an RGBA image, the step that every
// full-screen, region and colour capture starts with. Runs on a private Xvfb server of
// that size; skips when no Xvfb is installed.
#include <benchmark/benchmark.h>

#include "app/platform/desktop.h"
#include "tests/app/private_xvfb.h"

namespace {

bw::test::PrivateXvfb& xvfb() {
    static bw::test::PrivateXvfb server("1920x1080x24");
    return server;
}

void BM_FullScreenGrab1080p(benchmark::State& state) {
    if (!xvfb().ok()) {
        state.SkipWithError("no Xvfb to grab from");
        return;
    }
    auto session = bw::platform::open_desktop_session();
    if (!session) {
        state.SkipWithError(session.error().c_str());
        return;
    }
    for (auto _ : state) {
        auto img = (*session)->grab_rect(0, 0, 1920, 1080);
        if (!img || img->width != 1920 || img->height != 1080) {
            state.SkipWithError("grab failed");
            return;
        }
        benchmark::DoNotOptimize(img->data.data());
    }
    state.SetItemsProcessed(state.iterations() * 1920 * 1080);
}
BENCHMARK(BM_FullScreenGrab1080p)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
