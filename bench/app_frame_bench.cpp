// CPU time of one whole frame of the interface (the steps before the interface, every panel
// and window, Dear ImGui's layout and draw lists; not the GPU) with a 20-layer document
// open and the pointer moving, as while the user works. Runs Dear ImGui without a window.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "app/shell/frame.h"
#include "imgui.h"
#include "tests/app/headless_context.h"

namespace {

void BM_InterfaceFrame20Layers(benchmark::State& state) {
    const bw::test::HeadlessContext ui(ImVec2(1600, 900));
    ImGuiIO& io = ImGui::GetIO();

    auto app = bw::make_app_state(bw::default_preferences());
    bw::Document& doc = app->doc;
    doc.width = 1920;
    doc.height = 1080;
    for (bw::LayerId id = 1; id <= 20; ++id) {
        bw::Layer layer;
        layer.id = id;
        layer.name = "Camada " + std::to_string(id);
        layer.content = bw::PixelContent{bw::SharedPixels(bw::PixelBuffer(1920, 1080)), {}, {}, 0, 0};
        doc.layers.push_back(std::move(layer));
    }
    doc.current_layer = 20;
    app->status_text = "Imagem colada. Escolha uma ferramenta e desenhe.";

    bw::FrameContext fx;
    fx.inner_width = 1600;
    fx.inner_height = 900;
    float t = 0;
    for (auto _ : state) {
        t += 1.0f;
        io.MousePos = ImVec2(400 + std::fmod(t, 600.0f), 300);
        bw::test::run_interface_frame(*app, fx);
        benchmark::DoNotOptimize(ImGui::GetDrawData()->TotalVtxCount);
    }
}
BENCHMARK(BM_InterfaceFrame20Layers)->Unit(benchmark::kMicrosecond);

}  // namespace
