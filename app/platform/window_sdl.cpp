/*
 * Opens the main window, runs its frames and takes everything down again. Loop keeps the SDL
 * events of a turn in natives_; build_context turns them into the frame context's events, the
 * handler may consume some, and the rest go on to Dear ImGui, native ones by their index and
 * injected ones through feed_injected. After drawing, apply_requests carries out what the frame
 * asked for. Loop belongs to the thread that calls run_window; wake_ui touches only the two
 * atomics and SDL's event queue, so other threads can reach the loop through it.
 */
#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "app/platform/clipboard.h"
#include "app/platform/overlay_window.h"
#include "app/platform/pen_pressure.h"
#include "app/platform/texture.h"
#include "app/platform/back_buffer_x11.h"
#include "app/platform/window.h"
#include "app/platform/window_title_x11.h"
#include "backends/imgui_impl_opengl3.h"
#include "backends/imgui_impl_sdl.h"
#include "imgui.h"

namespace bw::platform {
namespace {

std::atomic<uint32_t> g_wake_event{0};  // SDL user event type, 0 until the loop runs
// Set from the time a wake event is posted until a frame takes it up, so many calls to wake_ui put
// one event in the queue.
std::atomic<bool> g_wake_pending{false};

struct KeyPair {
    SDL_Keycode sdl;
    Key key;
};

// Keys without a character code. Both conversions search this table, so an entry added here works
// in either direction.
constexpr KeyPair kNamedKeys[] = {
    {SDLK_LEFT, Key::Left},         {SDLK_RIGHT, Key::Right},         {SDLK_UP, Key::Up},
    {SDLK_DOWN, Key::Down},         {SDLK_HOME, Key::Home},           {SDLK_END, Key::End},
    {SDLK_PAGEUP, Key::PageUp},     {SDLK_PAGEDOWN, Key::PageDown},   {SDLK_INSERT, Key::Insert},
    {SDLK_KP_ENTER, Key::KeypadEnter}, {SDLK_KP_PLUS, Key::KeypadPlus}, {SDLK_KP_MINUS, Key::KeypadMinus},
    {SDLK_F1, Key::F1},   {SDLK_F2, Key::F2},   {SDLK_F3, Key::F3},   {SDLK_F4, Key::F4},
    {SDLK_F5, Key::F5},   {SDLK_F6, Key::F6},   {SDLK_F7, Key::F7},   {SDLK_F8, Key::F8},
    {SDLK_F9, Key::F9},   {SDLK_F10, Key::F10}, {SDLK_F11, Key::F11}, {SDLK_F12, Key::F12},
};

Key key_from_sdl(SDL_Keycode k) {
    // SDL's keycodes of printable keys are their (lower-case) characters.
    if (k >= 0 && k < 128) return static_cast<Key>(k);
    for (const KeyPair& p : kNamedKeys)
        if (p.sdl == k) return p.key;
    return Key::Other;
}

// The inverse of key_from_sdl. A key without a table entry gives SDLK_UNKNOWN, on which
// feed_injected drops the event.
SDL_Keycode key_to_sdl(Key k) {
    const auto v = static_cast<uint32_t>(k);
    if (v < 128) return static_cast<SDL_Keycode>(v);
    for (const KeyPair& p : kNamedKeys)
        if (p.key == k) return p.sdl;
    return SDLK_UNKNOWN;
}

Mods mods_from_sdl(uint16_t m) {
    return Mods{.ctrl = (m & KMOD_CTRL) != 0, .shift = (m & KMOD_SHIFT) != 0, .alt = (m & KMOD_ALT) != 0,
                .super = (m & KMOD_GUI) != 0};
}

uint32_t button_from_sdl(uint8_t b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return kButtonPrimary;
        case SDL_BUTTON_MIDDLE: return kButtonMiddle;
        case SDL_BUTTON_RIGHT: return kButtonSecondary;
        case SDL_BUTTON_X1: return kButtonExtra1;
        case SDL_BUTTON_X2: return kButtonExtra2;
        // Adds no bit when it is merged into a button mask.
        default: return 0;
    }
}

uint32_t buttons_from_sdl_state(uint32_t state) {
    uint32_t out = 0;
    // SDL_BUTTON turns a button's number into its bit in the state, so button 3 is tested as bit
    // 2.
    for (uint8_t b = SDL_BUTTON_LEFT; b <= SDL_BUTTON_X2; ++b)
        if (state & SDL_BUTTON(b)) out |= button_from_sdl(b);
    return out;
}

// Turns one SDL event into the program's form; false for events the frame has no use for
// (they still wake the loop and still reach Dear ImGui).
bool translate(const SDL_Event& ev, InputEvent& out) {
    using K = InputEvent::Kind;
    switch (ev.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            out.kind = ev.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp;
            out.key = key_from_sdl(ev.key.keysym.sym);
            out.mods = mods_from_sdl(ev.key.keysym.mod);
            out.repeat = ev.key.repeat != 0;
            return true;
        case SDL_TEXTINPUT:
            out.kind = K::Text;
            out.text = ev.text.text;
            return true;
        case SDL_TEXTEDITING:
            out.kind = K::TextComposition;
            out.text = ev.edit.text;
            return true;
        case SDL_MOUSEMOTION:
            out.kind = K::PointerMove;
            out.x = static_cast<float>(ev.motion.x);
            out.y = static_cast<float>(ev.motion.y);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            out.kind = ev.type == SDL_MOUSEBUTTONDOWN ? K::PointerDown : K::PointerUp;
            out.button = button_from_sdl(ev.button.button);
            out.clicks = ev.button.clicks;
            out.x = static_cast<float>(ev.button.x);
            out.y = static_cast<float>(ev.button.y);
            // SDL's mouse events carry no modifiers, so the current keyboard state is asked for.
            out.mods = mods_from_sdl(static_cast<uint16_t>(SDL_GetModState()));
            return true;
        case SDL_MOUSEWHEEL: {
            out.kind = K::Wheel;
            // A flipped wheel reports the opposite sign; multiplying by -1 brings both kinds to
            // one direction.
            const float flip = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            out.wheel_x = ev.wheel.preciseX * flip;
            out.wheel_y = ev.wheel.preciseY * flip;
            out.mods = mods_from_sdl(static_cast<uint16_t>(SDL_GetModState()));
            return true;
        }
        case SDL_QUIT:
            out.kind = K::CloseRequest;
            return true;
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_CLOSE: out.kind = K::CloseRequest; return true;
                case SDL_WINDOWEVENT_FOCUS_GAINED: out.kind = K::FocusGained; return true;
                case SDL_WINDOWEVENT_FOCUS_LOST: out.kind = K::FocusLost; return true;
                case SDL_WINDOWEVENT_SIZE_CHANGED: out.kind = K::Resized; return true;
                default: return false;
            }
        default:
            return false;
    }
}

// An SDL event for an event injected by the program, so that Dear ImGui sees it like a
// real one. Text longer than SDL's text event holds is sent in pieces.
void feed_injected(const InputEvent& e) {
    using K = InputEvent::Kind;
    SDL_Event ev{};
    switch (e.kind) {
        case K::KeyDown:
        case K::KeyUp: {
            const SDL_Keycode code = key_to_sdl(e.key);
            if (code == SDLK_UNKNOWN) return;
            ev.type = e.kind == K::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
            ev.key.keysym.sym = code;
            // A real key event carries both codes, so the scancode is derived from the keycode by
            // the current keyboard layout.
            ev.key.keysym.scancode = SDL_GetScancodeFromKey(code);
            ImGui_ImplSDL2_ProcessEvent(&ev);
            return;
        }
        case K::Text: {
            ev.type = SDL_TEXTINPUT;
            // One byte is kept for the closing zero. With SDL2's 32-byte buffer, 40 ASCII
            // characters go as 31 and then 9.
            const size_t cap = sizeof(ev.text.text) - 1;
            size_t pos = 0;
            while (pos < e.text.size()) {
                size_t n = std::min(cap, e.text.size() - pos);
                // Never split a UTF-8 sequence between two events.
                while (n > 0 && pos + n < e.text.size() && (static_cast<unsigned char>(e.text[pos + n]) & 0xC0) == 0x80) --n;
                // Reached only when a whole buffer's worth of continuation bytes follows, which
                // valid UTF-8 does not contain; returning keeps the loop from standing still.
                if (n == 0) return;
                std::memcpy(ev.text.text, e.text.data() + pos, n);
                ev.text.text[n] = 0;
                ImGui_ImplSDL2_ProcessEvent(&ev);
                pos += n;
            }
            return;
        }
        case K::Wheel:
            ev.type = SDL_MOUSEWHEEL;
            // The delta's size is dropped and only its direction kept: 0.25 and 3 both become one
            // notch.
            ev.wheel.x = e.wheel_x > 0 ? 1 : e.wheel_x < 0 ? -1 : 0;
            ev.wheel.y = e.wheel_y > 0 ? 1 : e.wheel_y < 0 ? -1 : 0;
            ImGui_ImplSDL2_ProcessEvent(&ev);
            return;
        case K::PointerDown:
            ev.type = SDL_MOUSEBUTTONDOWN;
            ev.button.button = e.button == kButtonPrimary     ? SDL_BUTTON_LEFT
                               : e.button == kButtonSecondary ? SDL_BUTTON_RIGHT
                                                              : SDL_BUTTON_MIDDLE;
            ImGui_ImplSDL2_ProcessEvent(&ev);
            return;
        default:
            return;
    }
}

// Dear ImGui reads the returned pointer after this function has ended, so the text is kept in the
// Loop's clipboard_buffer_, which comes in as `user`. The pointer holds until the next call.
const char* imgui_get_clipboard(void* user) {
    auto* buffer = static_cast<std::string*>(user);
    *buffer = clipboard_text();
    return buffer->c_str();
}

void imgui_set_clipboard(void*, const char* text) { set_clipboard_text(text ? text : ""); }

// The state of one run_window call. Handles stay null and flags false until open reaches them, so
// the destructor can undo an open that stopped at any step.
class Loop {
public:
    // The order matters: the backends shut down while the Dear ImGui context and the OpenGL
    // context they use still exist, and the OpenGL context goes before its window.
    ~Loop() {
        if (imgui_) {
            if (gl_ready_) ImGui_ImplOpenGL3_Shutdown();
            if (sdl_ready_) ImGui_ImplSDL2_Shutdown();
            ImGui::DestroyContext(imgui_);
        }
        // Made from win_, so it goes before the window does.
        pen_.reset();
        if (crosshair_) SDL_FreeCursor(crosshair_);
        if (gl_) SDL_GL_DeleteContext(gl_);
        if (win_) SDL_DestroyWindow(win_);
        // A later wake_ui finds 0 here and posts nothing.
        g_wake_event = 0;
        if (sdl_) SDL_Quit();
    }

    // Builds each layer on the one before: SDL, the window, the OpenGL context, then Dear ImGui
    // and its backends. Each flag or handle is set as soon as its layer stands, so a failed step
    // can simply return and leave the clearing up to the destructor.
    Status open(const WindowOptions& options) {
        // Without this hint the click that gives the window focus is swallowed and does not arrive
        // as a button press.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        // By default SDL2 asks an X11 compositor to stand aside for its windows; 0 leaves
        // compositing on.
        SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail(std::string("SDL_Init: ") + SDL_GetError());
        sdl_ = true;
        const uint32_t wake = SDL_RegisterEvents(1);
        // SDL answers -1 when it has no event numbers left. g_wake_event then stays 0 and wake_ui
        // has no effect.
        if (wake != static_cast<uint32_t>(-1)) g_wake_event = wake;
        SDL_EventState(SDL_DROPFILE, options.accept_drops ? SDL_ENABLE : SDL_DISABLE);

        // Set before the window is created, because SDL chooses the window's pixel format from
        // these. Version 3.3 goes with the shader version handed to the OpenGL backend below.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // A saved size larger than the screen would open the window partly off it: the size
        // is fitted to the display's work area (the window manager's frame is added once it
        // is known, see settle_place).
        SDL_Rect usable{};
        // On failure the area stays empty: the asked size is then kept, SDL centres the window,
        // and settle_place has nothing to do.
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0) work_area_ = ScreenArea{usable.x, usable.y, usable.w, usable.h};
        asked_w_ = options.width, asked_h_ = options.height;
        min_w_ = options.min_width, min_h_ = options.min_height;
        const ScreenArea place = fit_window_to_area(asked_w_, asked_h_, work_area_, FrameBorders{});
        const bool placed = work_area_.width > 0 && work_area_.height > 0;
        win_ = SDL_CreateWindow(options.title.c_str(), placed ? place.x : SDL_WINDOWPOS_CENTERED,
                                placed ? place.y : SDL_WINDOWPOS_CENTERED, place.width, place.height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!win_) return fail(std::string("SDL_CreateWindow: ") + SDL_GetError());
        // The minimum must not exceed the fitted size: in a work area 600 wide, a minimum of 640
        // would push the window out of it again.
        SDL_SetWindowMinimumSize(win_, std::min(options.min_width, place.width), std::min(options.min_height, place.height));
        place_pending_ = placed;
        place_deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        pen_ = std::make_unique<PenPressureSource>(win_);
        // The byte count must match the size, because the surface reads width × height × 4 bytes
        // straight from the vector.
        if (options.icon && options.icon->width && options.icon->height &&
            options.icon->rgba.size() == size_t{options.icon->width} * options.icon->height * 4) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
                const_cast<uint8_t*>(options.icon->rgba.data()), static_cast<int>(options.icon->width),
                static_cast<int>(options.icon->height), 32, static_cast<int>(options.icon->width * 4),
                SDL_PIXELFORMAT_RGBA32);
            if (s) {
                // SDL keeps a converted copy of the icon, so the surface and the pixels it borrows
                // need not outlive this call.
                SDL_SetWindowIcon(win_, s);
                SDL_FreeSurface(s);
            }
        }
        gl_ = SDL_GL_CreateContext(win_);
        if (!gl_) return fail(std::string("SDL_GL_CreateContext: ") + SDL_GetError());
        SDL_GL_MakeCurrent(win_, gl_);
        // The capture overlays draw with this context too; with vsync each window's swap
        // would wait for the display in turn.
        SDL_GL_SetSwapInterval(0);

        IMGUI_CHECKVERSION();
        imgui_ = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        // Nothing of Dear ImGui's own goes to disk: no window layout file, no log file.
        io.IniFilename = nullptr;
        io.LogFilename = nullptr;
        // A blinking caret would need a frame every half second while a text field is open.
        io.ConfigInputTextCursorBlink = false;
        if (!ImGui_ImplSDL2_InitForOpenGL(win_, gl_)) return fail("Dear ImGui: the SDL backend did not start");
        sdl_ready_ = true;
        if (!ImGui_ImplOpenGL3_Init("#version 330")) return fail("Dear ImGui: the OpenGL backend did not start");
        gl_ready_ = true;
        // Set after the SDL backend has started, since it installs clipboard functions of its own
        // that would replace these.
        io.GetClipboardTextFn = imgui_get_clipboard;
        io.SetClipboardTextFn = imgui_set_clipboard;
        io.ClipboardUserData = &clipboard_buffer_;
        return {};
    }

    // Each turn waits until something is due, gathers the events, runs one frame and carries out
    // its requests. frames_due counts frames to draw without waiting, deadline is the repaint the
    // last frame asked for, and overlay_due_ is the overlay's next redraw. The wait ends at the
    // earlier of the two times or at an event.
    void run(FrameHandler& handler) {
        using clock = std::chrono::steady_clock;
        int frames_due = 2;  // Dear ImGui settles its layout over two frames
        auto deadline = clock::time_point::max();
        while (true) {
            natives_.clear();
            SDL_Event ev;
            if (frames_due <= 0) {
                const auto now = clock::now();
                const auto until = overlay_ ? std::min(deadline, overlay_due_) : deadline;
                if (until == clock::time_point::max()) {
                    if (SDL_WaitEvent(&ev)) natives_.push_back(ev);
                } else if (until > now) {
                    // Rounded up, because rounding down would wake just before the time and then
                    // spin through waits of 0 ms.
                    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(until - now).count();
                    // Capped at a day, 86,400,000 ms, so that a far deadline still fits SDL's int.
                    const int wait = static_cast<int>(std::min<long long>(ms, 24LL * 3600 * 1000));
                    if (SDL_WaitEventTimeout(&ev, wait)) natives_.push_back(ev);
                }
            }
            while (SDL_PollEvent(&ev)) natives_.push_back(ev);
            if (natives_.empty() && frames_due <= 0 && overlay_) {
                // Only the overlay is due: drawn anew over the frame the back buffer still
                // holds (it covers the same pixels each time). Without that frame, a whole
                // frame comes instead.
                const auto now = clock::now();
                if (now < deadline && now < overlay_due_) continue;  // woken early
                if (now < deadline && back_kept_) {
                    glViewport(0, 0, drawable_w_, drawable_h_);
                    draw_overlay();
                    show_back_buffer(win_, 0, 0, drawable_w_, drawable_h_);
                    // Only the overlay's time moves on; the handler is not called and the frame's
                    // own deadline stays as it was.
                    overlay_due_ = now + seconds(overlay_->interval);
                    continue;
                }
            }
            // Cleared before the handler runs, so a wake_ui call made during this frame posts a
            // new event and gets a frame after it. Cleared at the end, the flag would hide results
            // that arrived in between.
            g_wake_pending = false;

            build_context();
            handler.pre_frame(fx_);
            if (std::optional<InputEvent> injected = handler.injected_event()) {
                // Marks an event with no entry in natives_, which the loop below sends through
                // feed_injected.
                injected->native = -1;
                fx_.events.push_back(std::move(*injected));
            }
            handler.before_ui(fx_);
            // Must follow before_ui, which decides what is consumed and so withheld from Dear
            // ImGui.
            for (const InputEvent& e : fx_.events) {
                if (e.consumed) continue;
                if (e.native >= 0)
                    ImGui_ImplSDL2_ProcessEvent(&natives_[static_cast<size_t>(e.native)]);
                else
                    feed_injected(e);
            }
            // These events had no form in fx_.events and so could not be consumed. Events for the
            // overlay windows, drops and a second close request are flagged as translated, which
            // keeps them out of this pass.
            for (size_t i = 0; i < natives_.size(); ++i)
                if (!is_translated_[i]) ImGui_ImplSDL2_ProcessEvent(&natives_[i]);

            ImGui_ImplOpenGL3_NewFrame();
            // Dear ImGui's backend puts its own cursor back every frame: not over a crosshair.
            ImGuiIO& io = ImGui::GetIO();
            // True only when the flag is not set already, so the line after the backend's new
            // frame never removes one that was set elsewhere.
            const bool keep_crosshair = crosshair_shown_ && !(io.ConfigFlags & ImGuiConfigFlags_NoMouseCursorChange);
            if (keep_crosshair) io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
            ImGui_ImplSDL2_NewFrame();
            if (keep_crosshair) io.ConfigFlags &= ~ImGuiConfigFlags_NoMouseCursorChange;
            ImGui::NewFrame();
            handler.ui(fx_);
            ImGui::Render();
            // Asked once the interface has run, when Dear ImGui's cursor for the frame is known: a
            // text field or a resize edge that chose its own shape wins over the crosshair.
            show_crosshair(fx_.requests.crosshair_cursor && ImGui::GetMouseCursor() == ImGuiMouseCursor_Arrow &&
                           !(io.ConfigFlags & ImGuiConfigFlags_NoMouseCursorChange));
            int w = 0, h = 0;
            SDL_GL_GetDrawableSize(win_, &w, &h);
            drawable_w_ = w, drawable_h_ = h;
            overlay_ = std::move(fx_.live_overlay);
            // A moved-from optional still holds a value. Without the reset, a frame that sets no
            // overlay would pass an emptied one on as if it were live.
            fx_.live_overlay.reset();
            glViewport(0, 0, w, h);
            const ImVec4 bg = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
            glClearColor(bg.x, bg.y, bg.z, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
            draw_overlay();
            // With an overlay the frame is shown and kept in the back buffer, for the
            // overlay to be drawn over it again.
            back_kept_ = overlay_ && show_back_buffer(win_, 0, 0, w, h);
            // After an ordinary swap the back buffer's content is undefined, so back_kept_ being
            // false also rules out redrawing the overlay alone.
            if (!back_kept_) SDL_GL_SwapWindow(win_);
            if (overlay_) overlay_due_ = clock::now() + seconds(overlay_->interval);
            if (place_pending_) settle_place();

            if (apply_requests()) break;
            // Any event starts the count at 2 again, so the layout can settle after input; a frame
            // without events uses one up.
            frames_due = natives_.empty() ? frames_due - 1 : 2;
            // Infinity means no repaint was asked for and has no value in clock ticks, so it is
            // mapped to the largest time point, which the wait above reads as no time limit.
            deadline = std::isinf(fx_.repaint_in)
                           ? clock::time_point::max()
                           : clock::now() + std::chrono::duration_cast<clock::duration>(
                                                std::chrono::duration<double>(fx_.repaint_in));
        }
    }

private:
    static std::chrono::steady_clock::duration seconds(double s) {
        return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(s));
    }

    // Draws the overlay from a list of its own, because it also runs between frames, when no Dear
    // ImGui frame is open. It works in window points, and the display scale is applied when the
    // list is rendered.
    void draw_overlay() {
        if (!overlay_ || !overlay_->draw) return;
        const ImGuiIO& io = ImGui::GetIO();
        ImDrawList list(ImGui::GetDrawListSharedData());
        list._ResetForNewFrame();
        // A Dear ImGui window would push a clip rectangle and the font texture itself; a bare list
        // needs both before its first shape.
        list.PushClipRect(ImVec2(0, 0), io.DisplaySize);
        list.PushTextureID(io.Fonts->TexID);
        overlay_->draw(list);
        if (list.VtxBuffer.Size == 0) return;
        render_draw_list(list, 0, 0, io.DisplaySize.x, io.DisplaySize.y, io.DisplayFramebufferScale.x,
                         io.DisplayFramebufferScale.y);
    }

    // Fills fx_ from natives_ and the window's present state. Requests and the repaint time are
    // reset here, so they last for one frame and must be made again in the next.
    void build_context() {
        fx_.events.clear();
        is_translated_.assign(natives_.size(), false);
        uint32_t pressed = 0;
        bool close_added = false;
        for (size_t i = 0; i < natives_.size(); ++i) {
            SDL_Event& ev = natives_[i];
            // The capture overlays are windows of their own: their events are theirs.
            if (overlay_take_event(ev)) {
                // Flagged although nothing was translated, so that the main window's Dear ImGui
                // does not see it either.
                is_translated_[i] = true;
                continue;
            }
            if (ev.type == SDL_DROPFILE) {
                is_translated_[i] = true;  // Dear ImGui has no use for drops
                if (ev.drop.file) {
                    InputEvent e;
                    e.kind = InputEvent::Kind::FileDropped;
                    e.text = ev.drop.file;
                    // SDL leaves freeing the file name to the program. The pointer is cleared
                    // because the event itself stays in natives_ for the rest of the turn.
                    SDL_free(ev.drop.file);
                    ev.drop.file = nullptr;
                    fx_.events.push_back(std::move(e));
                }
                continue;
            }
            InputEvent e;
            if (!translate(ev, e)) continue;
            is_translated_[i] = true;
            if (e.kind == InputEvent::Kind::PointerMove || e.kind == InputEvent::Kind::PointerDown ||
                e.kind == InputEvent::Kind::PointerUp)
                e.force = pen_->pointer_force(pointer_key(ev));
            // The window's close button sends a window event and then a quit event: one request.
            if (e.kind == InputEvent::Kind::CloseRequest) {
                if (close_added) continue;
                close_added = true;
            }
            if (e.kind == InputEvent::Kind::PointerDown) pressed |= e.button;
            // An index into natives_, which must therefore stay unchanged until the events have
            // been passed on to Dear ImGui.
            e.native = static_cast<int32_t>(i);
            fx_.events.push_back(std::move(e));
        }
        int w = 0, h = 0;
        SDL_GetWindowSize(win_, &w, &h);
        const uint32_t flags = SDL_GetWindowFlags(win_);
        fx_.inner_width = static_cast<float>(w);
        fx_.inner_height = static_cast<float>(h);
        fx_.minimised = (flags & SDL_WINDOW_MINIMIZED) != 0;
        // The desktop flag contains SDL's plain full-screen bit, so this test is true for both
        // kinds of full screen.
        fx_.full_screen = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        // A press released within the frame still counts as held in it.
        fx_.buttons_down = buttons_from_sdl_state(SDL_GetMouseState(nullptr, nullptr)) | pressed;
        const ImGuiIO& io = ImGui::GetIO();
        // Both values date from Dear ImGui's previous frame, as the new one has not begun.
        fx_.text_field_focused = io.WantTextInput;
        fx_.ui_wants_keyboard = io.WantCaptureKeyboard;
        fx_.requests = WindowRequests{};
        fx_.repaint_in = std::numeric_limits<double>::infinity();
    }

    // Once the window manager has framed the window: a framed window that no longer fits
    // the work area is made smaller and moved into it. Gives up after two seconds without a
    // frame (no window manager).
    void settle_place() {
        int top = 0, left = 0, bottom = 0, right = 0;
        // Borders of 0 on all sides count as not yet known, since the window may not have been
        // framed so far.
        const bool known = SDL_GetWindowBordersSize(win_, &top, &left, &bottom, &right) == 0 &&
                           (top > 0 || left > 0 || bottom > 0 || right > 0);
        if (!known) {
            if (std::chrono::steady_clock::now() > place_deadline_) place_pending_ = false;
            return;
        }
        place_pending_ = false;
        const FrameBorders borders{top, left, bottom, right};
        // Fits the size first asked for, not the present one, which was cut without a frame. Asked
        // for 1100 in an area 1100 wide at 0, with side borders of 5, this gives a width of 1090
        // at x = 5.
        const ScreenArea fitted = fit_window_to_area(asked_w_, asked_h_, work_area_, borders);
        int x = 0, y = 0, w = 0, h = 0;
        SDL_GetWindowPosition(win_, &x, &y);
        SDL_GetWindowSize(win_, &w, &h);
        // x and y belong to the inner area, so the frame's sides are taken off or added to test
        // the whole framed window.
        const bool inside = x - left >= work_area_.x && y - top >= work_area_.y &&
                            x + w + right <= work_area_.x + work_area_.width &&
                            y + h + bottom <= work_area_.y + work_area_.height;
        // A window that already fits at the right size is left where the window manager put it.
        if (inside && w == std::min(asked_w_, fitted.width) && h == std::min(asked_h_, fitted.height)) return;
        // Lowered before the size is set, because SDL holds a new size to the minimum in force.
        SDL_SetWindowMinimumSize(win_, std::min(min_w_, fitted.width), std::min(min_h_, fitted.height));
        SDL_SetWindowSize(win_, fitted.width, fitted.height);
        SDL_SetWindowPosition(win_, fitted.x, fitted.y);
    }

    void show_crosshair(bool on) {
        if (on) {
            // Made at first use and kept until the destructor frees it. If it cannot be made,
            // crosshair_shown_ stays false and the backend goes on choosing the cursor.
            if (!crosshair_) crosshair_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_CROSSHAIR);
            if (crosshair_ && !crosshair_shown_) SDL_SetCursor(crosshair_);
            SDL_ShowCursor(SDL_ENABLE);
        }
        // Off: the arrow now (the pointer may rest over a panel), the backend's own from the
        // next frame.
        if (!on && crosshair_shown_) SDL_SetCursor(SDL_GetDefaultCursor());
        crosshair_shown_ = on && crosshair_;
    }

    // Carries out the frame's window requests; true when the program is to end.
    bool apply_requests() {
        WindowRequests& r = fx_.requests;
        if (r.title) set_window_title_utf8(win_, *r.title);
        if (r.full_screen) SDL_SetWindowFullscreen(win_, *r.full_screen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        if (r.minimise) SDL_MinimizeWindow(win_);
        if (r.restore) {
            SDL_RestoreWindow(win_);
            SDL_RaiseWindow(win_);
        }
        // Passed on only when it changes, so the input method is not told the same place every
        // frame.
        if (r.text_input_spot && r.text_input_spot != text_input_spot_) {
            // Rounding could leave an empty rectangle, so each side is at least 1: a caret 0.4
            // wide becomes 1.
            SDL_Rect rect{static_cast<int>(std::lround(r.text_input_spot->x)), static_cast<int>(std::lround(r.text_input_spot->y)),
                          std::max(1, static_cast<int>(std::lround(r.text_input_spot->w))),
                          std::max(1, static_cast<int>(std::lround(r.text_input_spot->h)))};
            SDL_SetTextInputRect(&rect);
            text_input_spot_ = r.text_input_spot;
        }
        // An explicit close ends the program even with cancel_close set, which only holds back a
        // close request that arrived as an event.
        if (r.close) return true;
        return fx_.close_requested() && !r.cancel_close;
    }

    std::optional<LiveOverlay> overlay_;  // drawn over the last frame
    // In pixels, from the last whole frame; redraws of the overlay alone use them again.
    int drawable_w_ = 0, drawable_h_ = 0;
    bool back_kept_ = false;  // the back buffer holds the frame last shown
    // Has a meaning only while overlay_ holds a value.
    std::chrono::steady_clock::time_point overlay_due_;
    ScreenArea work_area_;
    // The sizes from the options before any fitting, kept for settle_place.
    int asked_w_ = 0, asked_h_ = 0, min_w_ = 0, min_h_ = 0;
    bool place_pending_ = false;
    std::chrono::steady_clock::time_point place_deadline_;
    bool sdl_ = false, sdl_ready_ = false, gl_ready_ = false;
    SDL_Window* win_ = nullptr;
    SDL_GLContext gl_ = nullptr;
    ImGuiContext* imgui_ = nullptr;
    SDL_Cursor* crosshair_ = nullptr;
    std::unique_ptr<PenPressureSource> pen_;
    bool crosshair_shown_ = false;
    std::string clipboard_buffer_;
    std::optional<TextInputSpot> text_input_spot_;
    std::vector<SDL_Event> natives_;
    // Runs parallel to natives_; a set flag keeps that event out of the last pass to Dear ImGui.
    std::vector<bool> is_translated_;
    FrameContext fx_;
};

}  // namespace

Status run_window(const WindowOptions& options, const CreateHandler& create) {
    // Declared before the handler, so an exception out of run also destroys the handler while the
    // OpenGL context still exists.
    Loop loop;
    if (Status s = loop.open(options); !s) return s;
    std::unique_ptr<FrameHandler> handler = create();
    if (!handler) return fail("the application could not be created");
    loop.run(*handler);
    handler.reset();  // the application's textures go before the OpenGL context
    return {};
}

void wake_ui() {
    const uint32_t type = g_wake_event.load();
    // The type is tested first, so a call before the loop is open does not set the flag and block
    // later ones. Of several threads calling at once, exchange lets one post the event, and the
    // others rely on it.
    if (type == 0 || g_wake_pending.exchange(true)) return;
    SDL_Event ev{};
    ev.type = type;
    SDL_PushEvent(&ev);
}

}  // namespace bw::platform
