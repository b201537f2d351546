// The program's own window on a private Xvfb server, for the benchmarks that time whole
// frames drawn by OpenGL (Mesa's llvmpipe) and swapped: every frame from a given one on is
// one benchmark iteration. Also a texture device that counts the bytes it is given.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "app/state/app_state.h"
#include "app/canvas/layer_textures.h"
#include "app/settings/fonts.h"
#include "app/shell/frame.h"
#include "app/platform/window.h"
#include "app/settings/theme.h"
#include "imgui.h"
#include "tests/app/private_xvfb.h"

namespace bw::bench {

inline constexpr int kWindowW = 1600, kWindowH = 900;

// The OpenGL texture calls, adding what they are given to `uploaded_bytes`.
inline uint64_t uploaded_bytes = 0;
inline TextureBackend counting_texture_backend() {
    TextureBackend gpu = gl_texture_backend();
    gpu.create = [](const uint8_t* p, uint32_t w, uint32_t h, uint32_t s, bool smooth, bool repeat) {
        uploaded_bytes += uint64_t{w} * h * 4;
        return platform::create_texture(p, w, h, s, smooth, repeat);
    };
    gpu.update = [](const platform::Texture& t, const uint8_t* p, uint32_t s, uint32_t x, uint32_t y, uint32_t w,
                    uint32_t h) {
        uploaded_bytes += uint64_t{w} * h * 4;
        platform::update_texture(t, p, s, x, y, w, h);
    };
    gpu.create_mipmapped = [](const uint8_t* p, uint32_t w, uint32_t h, uint32_t s, uint32_t levels) {
        uploaded_bytes += uint64_t{w} * h * 4;
        return platform::create_mipmapped_texture(p, w, h, s, levels);
    };
    gpu.update_level = [](const platform::Texture& t, uint32_t level, const uint8_t* p, uint32_t s, uint32_t x,
                          uint32_t y, uint32_t w, uint32_t h) {
        uploaded_bytes += uint64_t{w} * h * 4;
        platform::update_texture_level(t, level, p, s, x, y, w, h);
    };
    return gpu;
}

// Called at the start of every frame with its number (from 1): may change the state and
// add events to the frame's list.
using FrameStep = std::function<void(int frame, AppState& app, FrameContext& fx)>;

namespace detail {

class WindowFrames final : public platform::FrameHandler {
public:
    WindowFrames(benchmark::State& state, AppState& app, int first_timed, const FrameStep& step, bool continuous)
        : state_(state), app_(app), first_timed_(first_timed), step_(step), continuous_(continuous) {
        apply_ui_theme(ImGui::GetStyle(), true);
        load_interface_fonts(*ImGui::GetIO().Fonts, shrunk_text_size(kToolkitTextSize));
    }
    void pre_frame(FrameContext& fx) override { frame_timer_entry(app_, fx); }
    void before_ui(FrameContext& fx) override {
        ++frames_;
        // A frame may follow the one that asked to close; the benchmark is over by then.
        if (continuous_ && frames_ >= first_timed_ && !done_ && !state_.KeepRunning()) done_ = true;
        if (done_) fx.requests.close = true;
        step_(frames_, app_, fx);
        frame_before_ui(app_, fx);
        // The layers go up through the counting device; the frame's own refresh then finds
        // nothing left to do.
        refresh_layer_textures(app_, textures_);
    }
    void ui(FrameContext& fx) override {
        frame_ui(app_, fx);
        frame_after_ui(app_, fx);
        if (continuous_ || frames_ < first_timed_) fx.request_repaint();
    }
    ~WindowFrames() override { clear_layer_textures(app_, textures_); }

private:
    benchmark::State& state_;
    AppState& app_;
    int first_timed_;
    const FrameStep& step_;
    bool continuous_;
    TextureBackend textures_ = counting_texture_backend();
    int frames_ = 0;
    bool done_ = false;
};

}  // namespace detail

// Runs `app` in the program's window, kWindowW × kWindowH, until the benchmark has its
// iterations: the frames before `first_timed` set up, each later one is timed. Not
// `continuous`: after those frames only what the program asks for is drawn, and `step`
// decides when the benchmark is over (by closing the window). Skips the benchmark with the
// reason when there is no Xvfb or the window cannot open.
inline void run_window_frames(benchmark::State& state, AppState& app, int first_timed, const FrameStep& step,
                              bool continuous = true) {
    static test::PrivateXvfb server("1920x1080x24");
    if (!server.ok()) {
        state.SkipWithError("no Xvfb to draw on");
        return;
    }
    platform::WindowOptions options;
    options.width = kWindowW;
    options.height = kWindowH;
    options.accept_drops = false;
    const Status s = platform::run_window(
        options, [&] { return std::make_unique<detail::WindowFrames>(state, app, first_timed, step, continuous); });
    if (!s) state.SkipWithError(s.error().c_str());
}

}  // namespace bw::bench
