// The desktop as screen capture sees it: monitors, grabs of the screen and of one window,
// the top-level windows of other programs, the clipboard watch and the global Escape key.
// A `DesktopSession` owns its own display connection and serves one thread; the capture
// code above it only sees these plain records and failure texts.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/pixel_buffer.h"
#include "core/base/result.h"

namespace bw::platform {

struct Monitor {
    int32_t x = 0, y = 0;
    uint32_t width = 0, height = 0;
    bool primary = false;         // the server flags this monitor as the primary one
    bool primary_output = false;  // it shows the output that the server names as primary
};

struct WindowFrame {
    int32_t x = 0, y = 0;
    uint32_t width = 0, height = 0;
};

// One top-level window of the desktop; a field that could not be read is absent.
struct TopWindow {
    uint32_t id = 0;
    std::optional<uint32_t> pid;
    bool minimised = false;
    std::optional<std::string> app_name;
    std::optional<std::string> title;
    std::optional<WindowFrame> frame;  // the visible frame, decorations included
};

class DesktopSession {
public:
    virtual ~DesktopSession() = default;

    // Every monitor of the screen, in the server's order; fails when they cannot be read.
    virtual Result<std::vector<Monitor>> monitors() = 0;
    // The desktop pixels of a rectangle as opaque RGBA, cut to the screen (possibly to 0 × 0).
    virtual Result<PixelBuffer> grab_rect(int32_t x, int32_t y, uint32_t width, uint32_t height) = 0;
    // The top-level windows of all programs, in the window manager's order.
    virtual Result<std::vector<TopWindow>> windows() = 0;
    // One window as it is shown, frame included; fails with "Capture window failed" when no
    // way to copy it works (for example while it is minimised).
    virtual Result<PixelBuffer> grab_window(uint32_t id) = 0;

    // Starts noticing changes of the clipboard; clipboard_changed() tells whether one came since.
    virtual Status watch_clipboard() = 0;
    virtual bool clipboard_changed() = 0;
    // The clipboard's image as PNG bytes; fails when it holds none or cannot be read.
    virtual Result<std::vector<uint8_t>> read_clipboard_png() = 0;

    // True when Escape was pressed anywhere since the last call, or is held down now.
    virtual bool escape_pressed() = 0;
};

// Opens a session on the display of $DISPLAY; fails with the reason when there is none.
Result<std::unique_ptr<DesktopSession>> open_desktop_session();

// Watches the Escape key on every window of the display, whatever has the focus.
class EscapeWatch {
public:
    virtual ~EscapeWatch() = default;
    // True when Escape was pressed since the last call (or since the watch began).
    virtual bool pressed() = 0;
};

// A watch on a connection of its own; nothing when the display cannot be opened.
std::unique_ptr<EscapeWatch> watch_escape_key();

// The process id of this program.
uint32_t own_process_id();

}  // namespace bw::platform
