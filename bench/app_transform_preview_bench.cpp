// One frame while a 4096 × 4096 image layer is being transformed: the corner handle moves
// every frame and the layer is shown scaled and turned from the pixels it kept from before
// its last transform. The first figure is the interface's CPU time (every panel and the
// canvas, Dear ImGui's layout and draw lists; textures stand in); the second is the whole
// frame in a real window with OpenGL on a private Xvfb server (drawing and swap included),
// skipped when no Xvfb is installed; beside it the same window showing the layer without
// a transform.
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/canvas/layer_textures.h"
#include "app/canvas/transform_handles.h"
#include "app/canvas/transform_commands.h"
#include "app/shell/frame.h"
#include "bench/bench_window.h"
#include "imgui.h"
#include "tests/app/headless_context.h"

namespace {

constexpr uint32_t kSide = 4096;

// A 4096 × 4096 page whose one layer was placed by an earlier transform: it keeps its
// source pixels (here the same buffer) for the next one.
std::unique_ptr<bw::AppState> transformed_page() {
    auto app = bw::make_app_state(bw::default_preferences());
    bw::Document& doc = app->doc;
    doc.width = doc.height = kSide;
    bw::PixelBuffer px(kSide, kSide);
    for (size_t i = 0; i < px.data.size(); i += 4) {
        const size_t p = i / 4;
        px.data[i] = static_cast<uint8_t>(p % kSide);
        px.data[i + 1] = static_cast<uint8_t>(p / kSide);
        px.data[i + 2] = 128;
        px.data[i + 3] = 255;
    }
    bw::SharedPixels shared(std::move(px));
    bw::ImageObject img;
    img.source = shared;
    img.w = img.h = static_cast<float>(kSide);
    bw::Layer layer;
    layer.id = doc.new_layer_id();
    layer.name = "Foto";
    layer.content = bw::PixelContent{shared, bw::Cow<bw::ImageObject>(std::move(img)), std::nullopt, 0, 0};
    doc.layers.push_back(std::move(layer));
    doc.current_layer = doc.layers.back().id;
    return app;
}

// The bottom-right handle follows a pointer going round in a small circle, with a turn.
void drag_handle(bw::AppState& app, int frame) {
    bw::LayerTransform& t = *app.layer_transform;
    if (t.drag.kind == bw::TransformDragKind::None) {
        t.angle = 20;
        bw::start_transform_drag(t, {bw::TransformDragKind::Handle, {1, 1}}, {800, 600});
    }
    const float a = static_cast<float>(frame) * 0.1f;
    bw::transform_drag_step(t, {800 + 40 * std::cos(a), 600 + 40 * std::sin(a)}, app.view_zoom, {500, 400}, {});
}

// Texture ids without a graphics device.
uint32_t g_next_texture = 1;
bw::platform::Texture fake_create(const uint8_t*, uint32_t w, uint32_t h, uint32_t, bool, bool) {
    return {g_next_texture++, w, h};
}
void fake_update(const bw::platform::Texture&, const uint8_t*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
void fake_release(bw::platform::Texture& t) { t = {}; }

void BM_TransformPreviewFrameCpu4096(benchmark::State& state) {
    const bw::test::HeadlessContext ui(ImVec2(1600, 900));

    auto app = transformed_page();
    const bw::TextureBackend fake{fake_create, fake_update, fake_release, 16384};
    bw::FrameContext fx;
    fx.inner_width = 1600;
    fx.inner_height = 900;
    const auto frame = [&] { bw::test::run_interface_frame(*app, fx); };
    // The uploads happen once, when the layer is first shown and when the transform opens;
    // the frames measured only draw.
    bw::refresh_layer_textures(*app, fake);
    frame();
    bw::start_layer_transform(*app, 0);
    bw::refresh_layer_textures(*app, fake);
    int n = 0;
    for (auto _ : state) {
        drag_handle(*app, ++n);
        frame();
        benchmark::DoNotOptimize(ImGui::GetDrawData()->TotalVtxCount);
    }
    bw::clear_layer_textures(*app, fake);
}
BENCHMARK(BM_TransformPreviewFrameCpu4096)->Unit(benchmark::kMicrosecond);

void BM_TransformPreviewFrameGl4096(benchmark::State& state) {
    auto app = transformed_page();
    const bool transform = state.range(0) != 0;
    bw::bench::run_window_frames(state, *app, 6, [&](int frame, bw::AppState& a, bw::FrameContext& fx) {
        if (!transform) return;
        if (frame == 3) bw::start_layer_transform(a, fx.time);  // the layer has been drawn
        if (frame > 5) drag_handle(a, frame);
    });
}
// Argument 0: the same layer shown without a transform, for comparison; 1: the transform.
BENCHMARK(BM_TransformPreviewFrameGl4096)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

}  // namespace
