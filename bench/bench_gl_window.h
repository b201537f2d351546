// A window with an OpenGL 3.3 context and Dear ImGui on it, on a private Xvfb server, for
// the benchmarks that time whole interface frames with the drawing finished on Mesa's
// llvmpipe: one per benchmark program, kept for the whole run. Also one such frame, and a
// texture device that counts the bytes it is given.
#pragma once

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdint>

#include "app/canvas/layer_textures.h"
#include "app/fonts.h"
#include "app/frame.h"
#include "app/theme.h"
#include "backends/imgui_impl_opengl3.h"
#include "backends/imgui_impl_sdl.h"
#include "imgui.h"
#include "tests/app/private_xvfb.h"

namespace bw::bench {

inline constexpr int kWindowW = 1600, kWindowH = 900;

struct GlWindow {
    bw::test::PrivateXvfb xvfb{"1920x1080x24"};
    SDL_Window* win = nullptr;
    SDL_GLContext gl = nullptr;
    bool sdl_backend = false, gl_backend = false;

    GlWindow() {
        if (!xvfb.ok() || SDL_Init(SDL_INIT_VIDEO) != 0) return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        win = SDL_CreateWindow("bench", 0, 0, kWindowW, kWindowH, SDL_WINDOW_OPENGL);
        if (!win) return;
        gl = SDL_GL_CreateContext(win);
        if (!gl) return;
        SDL_GL_MakeCurrent(win, gl);
        SDL_GL_SetSwapInterval(0);
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        bw::load_interface_fonts(*io.Fonts, bw::shrunk_text_size(bw::kToolkitTextSize));
        bw::apply_ui_theme(ImGui::GetStyle(), true);
        sdl_backend = ImGui_ImplSDL2_InitForOpenGL(win, gl);
        gl_backend = sdl_backend && ImGui_ImplOpenGL3_Init("#version 330");
    }
    // Everything goes before the server does.
    ~GlWindow() {
        if (gl_backend) ImGui_ImplOpenGL3_Shutdown();
        if (sdl_backend) ImGui_ImplSDL2_Shutdown();
        if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
        if (gl) SDL_GL_DeleteContext(gl);
        if (win) SDL_DestroyWindow(win);
        SDL_Quit();
    }
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;
    bool ok() const { return gl_backend; }
};

// The program's one window.
inline GlWindow& gl_window() {
    static GlWindow w;
    return w;
}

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
    return gpu;
}

// One whole frame of the program into the window, finished by OpenGL. The layers'
// textures are refreshed through `textures` first, so the frame's own refresh finds
// nothing left to do.
inline void gl_frame(AppState& app, FrameContext& fx, const TextureBackend& textures) {
    ImGuiIO& io = ImGui::GetIO();
    ImGui_ImplOpenGL3_NewFrame();
    io.DisplaySize = ImVec2(kWindowW, kWindowH);
    io.DeltaTime = 1.0f / 60;
    fx.inner_width = kWindowW;
    fx.inner_height = kWindowH;
    frame_timer_entry(app, fx);
    frame_before_ui(app, fx);
    refresh_layer_textures(app, textures);
    ImGui::NewFrame();
    frame_ui(app, fx);
    frame_after_ui(app, fx);
    ImGui::Render();
    glViewport(0, 0, kWindowW, kWindowH);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    glFinish();
}

}  // namespace bw::bench
