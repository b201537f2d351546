// A Dear ImGui context without a window or renderer, with the interface fonts and the night
// theme, for the tests and benchmarks that run interface code: made at their start and
// destroyed at their end; and one whole interface frame run in it.
#pragma once

#include "app/settings/fonts.h"
#include "app/shell/frame.h"
#include "app/settings/theme.h"
#include <algorithm>

#include "imgui.h"
#include "imgui_internal.h"

namespace bw::test {

class HeadlessContext {
public:
    explicit HeadlessContext(ImVec2 display = ImVec2(1100, 520)) : ctx_(ImGui::CreateContext()) {
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = display;
        io.DeltaTime = 1.0f / 60;
        load_interface_fonts(*io.Fonts, shrunk_text_size(kToolkitTextSize));
        unsigned char* pixels;
        int w, h;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        apply_ui_theme(ImGui::GetStyle(), true);
    }
    ~HeadlessContext() { ImGui::DestroyContext(ctx_); }
    HeadlessContext(const HeadlessContext&) = delete;
    HeadlessContext& operator=(const HeadlessContext&) = delete;

    ImGuiContext* get() const { return ctx_; }

private:
    ImGuiContext* ctx_;
};

// Whether the last frame drew `ch` in `font` in the window of that name: the corner of the
// glyph in the font atlas among the window's vertices.
inline bool drew_glyph(const char* window, const ImFont* font, ImWchar ch) {
    const ImFontGlyph* g = font ? font->FindGlyphNoFallback(ch) : nullptr;
    const ImGuiWindow* w = ImGui::FindWindowByName(window);
    if (!g || !w) return false;
    const ImVector<ImDrawVert>& v = w->DrawList->VtxBuffer;
    return std::any_of(v.begin(), v.end(), [&](const ImDrawVert& x) { return x.uv.x == g->U0 && x.uv.y == g->V0; });
}

// One frame of the program without a window: the steps before the interface, every panel and
// window, and Dear ImGui's layout and draw lists.
inline void run_interface_frame(AppState& app, FrameContext& fx) {
    frame_timer_entry(app, fx);
    frame_before_ui(app, fx);
    ImGui::NewFrame();
    frame_ui(app, fx);
    frame_after_ui(app, fx);
    ImGui::Render();
}

}  // namespace bw::test
