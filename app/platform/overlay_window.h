// Windows of their own beside the main window for the capture countdown and the region
// and colour overlays: borderless, always on top, each with its own Dear ImGui context
// that shares the main context's font atlas and draws with the main OpenGL context.
// Debian's Dear ImGui has no extra viewports, so these stand in for them. Create, show,
// hide and draw them only outside the main window's Dear ImGui frame.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

union SDL_Event;
struct ImGuiContext;

namespace bw::platform {

struct OverlaySpec {
    std::string title;
    int32_t x = 0, y = 0;
    uint32_t width = 1, height = 1;  // points
    // Takes the keyboard and the pointer while shown (override-redirect, focus and grabs),
    // so that Escape and the whole of a drag reach it whatever the window manager does.
    bool take_input = false;
    // Rounded corners of this radius show the screen behind (a shaped window); 0: none.
    float corner_radius = 0;
};

// What the overlay's window received since its last frame, in arrival order. Coordinates
// are window points.
struct OverlayEvent {
    enum class Kind : uint8_t { PointerDown, PointerUp, PointerMove, Escape, CloseRequest };
    Kind kind = Kind::PointerMove;
    float x = 0, y = 0;
    uint32_t button = 0;  // 1 primary, 2 middle, 3 secondary
};

class OverlayWindow {
public:
    // A hidden window; nothing when SDL or OpenGL refuses (the caller falls back).
    static std::unique_ptr<OverlayWindow> create(const std::string& id, bool take_input, float corner_radius);
    ~OverlayWindow();
    OverlayWindow(const OverlayWindow&) = delete;
    OverlayWindow& operator=(const OverlayWindow&) = delete;

    // Shows the window with this place and size (when they changed), or keeps it shown.
    void show(const OverlaySpec& spec);
    // Hides it and gives the grabs back; the Dear ImGui context stays for the next showing.
    void hide();
    bool shown() const;

    // Starts this window's Dear ImGui frame (its context becomes the current one) and
    // returns what the window received since the last frame.
    std::vector<OverlayEvent> begin_frame();
    // Draws the frame, shows it and makes the main window's context current again.
    void end_frame();

    // The last pointer position seen over the window, in window points.
    std::optional<std::pair<float, float>> pointer() const;

    struct Impl;

private:
    explicit OverlayWindow(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Called by the window loop for each SDL event: true when the event belongs to an overlay
// window (it is kept for that overlay and must not reach the main window).
bool overlay_take_event(const SDL_Event& ev);

// The position and size of the primary display in points, as the window system sees it.
struct DisplayBounds {
    int32_t x = 0, y = 0;
    uint32_t width = 0, height = 0;
};
std::optional<DisplayBounds> primary_display_bounds();

}  // namespace bw::platform
