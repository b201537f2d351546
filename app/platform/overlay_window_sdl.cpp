/*
 * Runs extra borderless SDL windows that borrow the main window's OpenGL context and font atlas
 * but have a Dear ImGui context each. The current OpenGL window and the current Dear ImGui context
 * are global state, so `begin_frame` switches both to the overlay and `end_frame` must follow to
 * switch them back. Input takes another path: the window loop offers SDL events to
 * `overlay_take_event`, which finds the overlay by window id in a shared list and queues what
 * matters, and the next `begin_frame` hands that queue to the caller. Overlays must be destroyed
 * before the main window and its contexts.
 */
#include <SDL.h>
#include <SDL_opengl.h>
#include <SDL_shape.h>

#include <algorithm>
#include <cmath>

#include "app/platform/overlay_window.h"
#include "backends/imgui_impl_opengl3.h"
#include "backends/imgui_impl_sdl.h"
#include "imgui.h"
#include "imgui_internal.h"

namespace bw::platform {

struct OverlayWindow::Impl {
    SDL_Window* win = nullptr;
    SDL_Window* main_win = nullptr;
    SDL_GLContext gl = nullptr;  // the main window's context, made current on this window to draw
    ImGuiContext* main_ctx = nullptr;
    ImGuiContext* ctx = nullptr;
    uint32_t window_id = 0;
    bool take_input = false;
    bool shaped = false;
    bool visible = false;
    // The spec last applied; `show` compares place and size with it to skip needless window calls.
    OverlaySpec last;
    SDL_Cursor* crosshair = nullptr;
    std::vector<OverlayEvent> pending;
    std::optional<std::pair<float, float>> pointer;
};

namespace {

// The overlays that exist; only the interface thread touches them.
std::vector<OverlayWindow::Impl*>& overlays() {
    // Pointers that own nothing: the constructor adds one and the destructor removes it.
    static std::vector<OverlayWindow::Impl*> list;
    return list;
}

bool any_overlay_takes_pointer() {
    for (const auto* o : overlays())
        if (o->visible && o->take_input) return true;
    return false;
}

// A mask whose opaque part is a rectangle with rounded corners.
SDL_Surface* rounded_mask(int w, int h, float radius) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    SDL_LockSurface(s);
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by `pitch`, which may be larger than w * 4.
        auto* row = reinterpret_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w; ++x) {
            // The nearest point of the rectangle inset by `radius`: only near a corner do both dx
            // and dy differ from 0. With w = h = 260 and radius 20, pixel (0, 0) gives dx = dy =
            // -19.5, and 760.5 > 400 makes it clear; pixel (130, 0) gives dx = 0, and 380.25 keeps
            // it opaque. The radius may be at most half of either side, since std::clamp needs
            // ordered bounds.
            const float cx = std::clamp(x + 0.5f, radius, w - radius);
            const float cy = std::clamp(y + 0.5f, radius, h - radius);
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            const bool inside = dx * dx + dy * dy <= radius * radius;
            uint8_t* p = row + x * 4;
            p[0] = p[1] = p[2] = 255;
            p[3] = inside ? 255 : 0;
        }
    }
    SDL_UnlockSurface(s);
    return s;
}

}  // namespace

OverlayWindow::OverlayWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) { overlays().push_back(impl_.get()); }

OverlayWindow::~OverlayWindow() {
    auto& list = overlays();
    // Leaves the list first, so that no later event is matched to an object being destroyed.
    list.erase(std::remove(list.begin(), list.end(), impl_.get()), list.end());
    hide();
    ImGuiContext* current = ImGui::GetCurrentContext();
    // The backends' shutdown works on the current Dear ImGui context and frees objects in the
    // current OpenGL context, so both are switched before it. The OpenGL context itself belongs to
    // the main window and is not deleted.
    ImGui::SetCurrentContext(impl_->ctx);
    SDL_GL_MakeCurrent(impl_->win, impl_->gl);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(impl_->ctx);
    SDL_GL_MakeCurrent(impl_->main_win, impl_->gl);
    // If this overlay's own context was current it no longer exists, so the main one takes its
    // place.
    ImGui::SetCurrentContext(current == impl_->ctx ? impl_->main_ctx : current);
    SDL_DestroyWindow(impl_->win);
    if (impl_->crosshair) SDL_FreeCursor(impl_->crosshair);
}

std::unique_ptr<OverlayWindow> OverlayWindow::create(const std::string& id, bool take_input, float corner_radius) {
    auto impl = std::make_unique<Impl>();
    // Must be called with the main window's OpenGL and Dear ImGui contexts current, as they are
    // recorded here for every later switch.
    impl->main_win = SDL_GL_GetCurrentWindow();
    impl->gl = SDL_GL_GetCurrentContext();
    impl->main_ctx = ImGui::GetCurrentContext();
    if (!impl->main_win || !impl->gl || !impl->main_ctx) return nullptr;
    impl->take_input = take_input;
    // Override-redirect keeps the window manager out: no frame, no focus stealing, and the
    // stacking above everything that the overlays need.
    SDL_SetHint(SDL_HINT_X11_FORCE_OVERRIDE_REDIRECT, "1");
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP |
                         SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_HIDDEN;
    if (corner_radius > 0) {
        // A shaped window's size is fixed at creation; the countdown is the only one that is.
        impl->win = SDL_CreateShapedWindow(id.c_str(), 0, 0, 260, 260, flags);
        // When no shaped window can be made this stays false: the plain window below is used
        // instead, and `show` then sets its size.
        impl->shaped = impl->win != nullptr;
        if (impl->win) {
            if (SDL_Surface* mask = rounded_mask(260, 260, corner_radius)) {
                SDL_WindowShapeMode mode;
                mode.mode = ShapeModeBinarizeAlpha;
                mode.parameters.binarizationCutoff = 128;
                SDL_SetWindowShape(impl->win, mask, &mode);
                SDL_FreeSurface(mask);
            }
        }
    }
    if (!impl->win) impl->win = SDL_CreateWindow(id.c_str(), 0, 0, 1, 1, flags);
    // The hint is read when a window is created, so it is put back at once to keep later windows
    // under the window manager.
    SDL_SetHint(SDL_HINT_X11_FORCE_OVERRIDE_REDIRECT, "0");
    if (!impl->win) return nullptr;
    impl->window_id = SDL_GetWindowID(impl->win);

    // Shares the font atlas; the OpenGL objects are the main context's own, so textures
    // such as the frozen screen draw here as they do in the main window.
    ImGuiIO& main_io = ImGui::GetIO();
    impl->ctx = ImGui::CreateContext(main_io.Fonts);
    // Creating a context does not replace one that is already current, so the switch is explicit;
    // without it the settings below would land in the main context.
    ImGui::SetCurrentContext(impl->ctx);
    ImGuiIO& io = ImGui::GetIO();
    // No settings or log file is written for this context.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // The overlays that take the pointer show a crosshair of their own.
    if (take_input) io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    SDL_GL_MakeCurrent(impl->win, impl->gl);
    const bool ok = ImGui_ImplSDL2_InitForOpenGL(impl->win, impl->gl) && ImGui_ImplOpenGL3_Init("#version 330");
    // Switched back before `ok` is tested, so that failure too leaves the main window current.
    SDL_GL_MakeCurrent(impl->main_win, impl->gl);
    ImGui::SetCurrentContext(impl->main_ctx);
    if (!ok) {
        ImGui::DestroyContext(impl->ctx);
        SDL_DestroyWindow(impl->win);
        return nullptr;
    }
    return std::unique_ptr<OverlayWindow>(new OverlayWindow(std::move(impl)));
}

void OverlayWindow::show(const OverlaySpec& spec) {
    Impl& o = *impl_;
    // Only place and size count as a change: a new title alone does not reach a window already
    // shown. `take_input` and `corner_radius` are not read from the spec here, as `create` fixed
    // them.
    const bool moved = spec.x != o.last.x || spec.y != o.last.y || spec.width != o.last.width ||
                       spec.height != o.last.height;
    if (!o.visible || moved) {
        SDL_SetWindowTitle(o.win, spec.title.c_str());
        SDL_SetWindowPosition(o.win, spec.x, spec.y);
        if (!o.shaped) SDL_SetWindowSize(o.win, static_cast<int>(spec.width), static_cast<int>(spec.height));
        o.last = spec;
    }
    if (o.visible) return;
    o.pending.clear();
    SDL_ShowWindow(o.win);
    SDL_RaiseWindow(o.win);
    if (o.take_input) {
        SDL_SetWindowInputFocus(o.win);
        SDL_SetWindowKeyboardGrab(o.win, SDL_TRUE);
        SDL_SetWindowMouseGrab(o.win, SDL_TRUE);
        if (!o.crosshair) o.crosshair = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_CROSSHAIR);
        if (o.crosshair) SDL_SetCursor(o.crosshair);
    }
    // Gives the pointer a position before the first motion event. A mouse at (500, 300) on the
    // desktop over a window at (200, 100) becomes (300, 200); it can be negative or beyond the
    // size when the mouse is outside the window.
    int gx = 0, gy = 0, wx = 0, wy = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(o.win, &wx, &wy);
    o.pointer = std::pair{static_cast<float>(gx - wx), static_cast<float>(gy - wy)};
    o.visible = true;
    // SDL's cursor is one for all windows: the overlay's crosshair must not be replaced by
    // the main window's arrow in the same loop.
    if (o.take_input) {
        // GetIO acts on the current context, so the main one is made current just long enough to
        // set its flag.
        ImGuiContext* current = ImGui::GetCurrentContext();
        ImGui::SetCurrentContext(o.main_ctx);
        ImGui::GetIO().ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
        ImGui::SetCurrentContext(current);
    }
}

void OverlayWindow::hide() {
    Impl& o = *impl_;
    // Makes a second call harmless, which the destructor relies on as it calls this in any state.
    if (!o.visible) return;
    if (o.take_input) {
        SDL_SetWindowMouseGrab(o.win, SDL_FALSE);
        SDL_SetWindowKeyboardGrab(o.win, SDL_FALSE);
    }
    SDL_HideWindow(o.win);
    o.visible = false;
    o.pending.clear();
    // `visible` is already false, so this overlay does not count itself. The main window gets its
    // cursor back only when no other shown overlay takes input.
    if (o.take_input && !any_overlay_takes_pointer()) {
        ImGuiContext* current = ImGui::GetCurrentContext();
        ImGui::SetCurrentContext(o.main_ctx);
        ImGui::GetIO().ConfigFlags &= ~ImGuiConfigFlags_NoMouseCursorChange;
        ImGui::SetCurrentContext(current);
        SDL_SetCursor(SDL_GetDefaultCursor());
    }
}

bool OverlayWindow::shown() const { return impl_->visible; }

std::optional<std::pair<float, float>> OverlayWindow::pointer() const { return impl_->pointer; }

std::vector<OverlayEvent> OverlayWindow::begin_frame() {
    Impl& o = *impl_;
    SDL_GL_MakeCurrent(o.win, o.gl);
    ImGui::SetCurrentContext(o.ctx);
    // Copied each frame, so a change of the main window's style shows here too.
    o.ctx->Style = o.main_ctx->Style;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    std::vector<OverlayEvent> events;
    // The swap leaves `pending` empty, so an event is returned once.
    events.swap(o.pending);
    return events;
}

void OverlayWindow::end_frame() {
    Impl& o = *impl_;
    ImGui::Render();
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(o.win, &w, &h);
    // Viewport and clear colour are state of the shared OpenGL context and outlast this frame, so
    // other drawing must set its own.
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    SDL_GL_SwapWindow(o.win);
    SDL_GL_MakeCurrent(o.main_win, o.gl);
    ImGui::SetCurrentContext(o.main_ctx);
}

bool overlay_take_event(const SDL_Event& ev) {
    uint32_t id = 0;
    switch (ev.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: id = ev.key.windowID; break;
        case SDL_TEXTINPUT: id = ev.text.windowID; break;
        case SDL_TEXTEDITING: id = ev.edit.windowID; break;
        case SDL_MOUSEMOTION: id = ev.motion.windowID; break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: id = ev.button.windowID; break;
        case SDL_MOUSEWHEEL: id = ev.wheel.windowID; break;
        case SDL_WINDOWEVENT: id = ev.window.windowID; break;
        // Events of other types, such as a quit request, are left for the main window.
        default: return false;
    }
    for (OverlayWindow::Impl* o : overlays()) {
        if (o->window_id != id) continue;
        // A hidden overlay still swallows its late events, so they neither reach the main window
        // nor wait for the next showing.
        if (!o->visible) return true;
        using K = OverlayEvent::Kind;
        switch (ev.type) {
            case SDL_MOUSEMOTION:
                o->pointer = std::pair{static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)};
                o->pending.push_back({K::PointerMove, o->pointer->first, o->pointer->second, 0});
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                o->pointer = std::pair{static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)};
                o->pending.push_back({ev.type == SDL_MOUSEBUTTONDOWN ? K::PointerDown : K::PointerUp,
                                      o->pointer->first, o->pointer->second, ev.button.button});
                break;
            case SDL_KEYDOWN: {
                // Caps Lock and Num Lock are masked out, so Escape still counts with them on,
                // while Ctrl+Escape does not.
                const auto mods = ev.key.keysym.mod & (KMOD_CTRL | KMOD_SHIFT | KMOD_ALT | KMOD_GUI);
                if (ev.key.keysym.sym == SDLK_ESCAPE && mods == 0) o->pending.push_back({K::Escape, 0, 0, 0});
                break;
            }
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_CLOSE) o->pending.push_back({K::CloseRequest, 0, 0, 0});
                break;
            default: break;
        }
        // Also true for events that queued nothing, such as typed text or the wheel.
        return true;
    }
    return false;
}

std::optional<DisplayBounds> primary_display_bounds() {
    SDL_Rect r;
    if (SDL_GetDisplayBounds(0, &r) != 0) return std::nullopt;
    // Negative sizes become 0 before the cast, which would otherwise wrap them to huge values.
    return DisplayBounds{r.x, r.y, static_cast<uint32_t>(std::max(r.w, 0)), static_cast<uint32_t>(std::max(r.h, 0))};
}

}  // namespace bw::platform
