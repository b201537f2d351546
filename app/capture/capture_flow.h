// The capture flow: turns a capture request into a finished capture across frames.
// It minimises the main window when the kind asks for it, waits the kind's delay (with
// the countdown for a full-screen capture), runs the capture worker on a thread of its
// own, polls its result once per frame and hands the image on as a new document or
// layer, or as the frozen screen of the region or colour overlay. It also runs the
// listing of capturable windows for the app list. Everything here runs on the
// interface thread; the program around it is reached through `CaptureHost`.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/state/capture_session.h"
#include "app/state/capture_types.h"
#include "app/capture/capture_worker.h"
#include "app/capture/overlay_math.h"
#include "app/platform/desktop.h"
#include "core/base/channel.h"

namespace bw {

// The result cell of an overlay window for one frame.
struct OverlayResult {
    enum class Kind : uint8_t { None, Area, Colour, Cancelled };
    Kind kind = Kind::None;
    AreaRect area;       // Area: image pixels
    uint32_t colour = 0;  // Colour: R in the lowest byte, then G, B, A
};

// What the flow needs of the program around it. The application implements it over its
// state and the frame; the tests use a fake.
class CaptureHost {
public:
    virtual ~CaptureHost() = default;
    virtual void set_status(std::string text, double now) = 0;
    // Opens the image as a new image or as a layer of the current document.
    virtual void add_captured_image(RgbaImage image, std::string name, double now) = 0;
    // Hands a colour picked on the screen to the colour row that asked, or to the current tool.
    virtual void deliver_picked_colour(uint32_t rgba, double now) = 0;
    virtual uint64_t& eyedrop_target() = 0;
    virtual bool minimize_on_capture() const = 0;
    virtual void minimise_main() = 0;
    virtual void restore_main() = 0;  // un-minimise and give it focus
    virtual void request_repaint(double after_seconds) = 0;
    // An Escape press without modifiers in the main window's input this frame, consumed.
    virtual bool take_escape_press() = 0;
    // Runs `body` on a new thread; false when no thread could be started.
    virtual bool start_thread(std::function<void()> body) = 0;
    virtual CaptureDeps capture_deps() = 0;
    virtual std::unique_ptr<platform::EscapeWatch> watch_escape() = 0;
    // The capture windows, each shown for this frame only.
    virtual void show_countdown(const CountdownFace& face) = 0;
    virtual OverlayResult show_region_overlay(ScreenPicker& picker) = 0;
    virtual OverlayResult show_colour_overlay(ScreenPicker& picker) = 0;
    virtual void release_texture(uint64_t texture) = 0;
};

// Starts `body` on a detached thread; false when the system refused a thread.
bool start_detached_thread(std::function<void()> body);

// True while a capture waits or runs, or a frozen screen is shown: no other capture starts.
bool capture_busy(const CaptureFlow& flow);

// Accepts a request when nothing else is in progress; otherwise only clears the eyedropper target.
void start_capture(CaptureFlow& flow, CaptureHost& host, uint32_t kind, uint32_t window_id, double now);

// Starts the listing of capturable windows for the app list, unless a capture is in progress.
void open_app_list(CaptureFlow& flow, CaptureHost& host);

// Once per frame before the frame is drawn: the countdown, the region overlay and the
// state machine.
void capture_frame(CaptureFlow& flow, CaptureHost& host, double now);

// Once per frame inside the frame: the colour overlay while a colour pick is shown.
void colour_pick_frame(CaptureFlow& flow, CaptureHost& host, double now);

// Once per frame while the app list is loading: takes the listing's answer if it came.
void poll_app_list(CaptureFlow& flow, CaptureHost& host, double now);

// What the app list window reported this frame: a chosen window, refresh or cancel.
struct AppListOutcome {
    std::optional<uint32_t> chosen;
    bool refresh = false;
    bool cancel = false;
};
void apply_app_list_outcome(CaptureFlow& flow, CaptureHost& host, const AppListOutcome& outcome, double now);

}  // namespace bw
