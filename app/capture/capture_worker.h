// The capture worker: performs one capture request on a thread of its own and sends one
// result back. All blocking work of a capture happens here: the short wait before a
// full-screen grab, the grabs themselves and the watch of the clipboard while the
// desktop's area tool runs. The desktop and the clock come in as `CaptureDeps`.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/state/capture_types.h"
#include "app/platform/desktop.h"
#include "core/base/channel.h"

namespace bw {

struct CaptureDeps {
    std::function<Result<std::unique_ptr<platform::DesktopSession>>()> open_session;
    std::function<Status()> start_clip_tool;  // fails with the system's error text
    std::function<void(double seconds)> sleep;
    std::function<double()> now;  // monotonic seconds
    std::function<void()> wake;   // asks the interface for a frame; callable from any thread
};

// The real desktop and the real clock, with the window layer's wake-up.
CaptureDeps system_capture_deps(std::function<void()> wake);

// The first monitor flagged primary, else the one showing the primary output, else the one
// holding the point (0, 0), else the first; monitors without a size are passed over.
std::optional<platform::Monitor> pick_primary_monitor(const std::vector<platform::Monitor>& monitors);

// The top-left corner of a `side` × `side` window centred on the monitor that
// `pick_primary_monitor` chooses from `monitors` (the one a full-screen capture takes); none
// when no monitor has a size.
std::optional<std::pair<int32_t, int32_t>> centred_on_primary_monitor(const std::vector<platform::Monitor>& monitors,
                                                                       uint32_t side);

// Grabs the primary monitor of the session, or says why not (texts of the worker).
// `origin` receives the monitor's place on the desktop.
Result<RgbaImage> grab_primary_monitor(platform::DesktopSession& session, platform::Monitor* origin = nullptr);

// Performs the request and returns its one result; blocks for as long as the capture takes.
CaptureResult perform_capture(const CaptureRequest& request, const CaptureDeps& deps);

// Thread body: performs the request, sends the result (ignored when nobody listens any
// more) and wakes the interface.
void capture_worker(CaptureRequest request, Sender<CaptureResult> sender, const CaptureDeps& deps);

// Turns the clipboard's PNG into an image; fails on data that are not a readable PNG or
// exceed the program's image limits.
Result<RgbaImage> decode_clipboard_png(const std::vector<uint8_t>& png);

}  // namespace bw
