/*
 * Carries out one capture request from start to end, blocking the calling thread, and turns every
 * outcome into a single CaptureResult. perform_capture opens a desktop session and branches by
 * kind: a grab of the primary monitor, a grab of one window, or a wait for the clip tool's picture
 * on the clipboard. Failures travel as finished user texts, so a caller passes them on unchanged.
 * capture_worker wraps this for a thread, sending the result before it wakes the interface.
 * Desktop, clock and sleep come in through CaptureDeps, and system_capture_deps supplies the real
 * ones.
 */
#include "app/capture/capture_worker.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "app/platform/clip_tool.h"
#include "core/base/numeric.h"
#include "core/formats/png_codec.h"

namespace bw {

namespace {

constexpr const char* kNoMonitor = "Nenhum monitor encontrado.";
constexpr const char* kWindowGone = "A janela escolhida não existe mais.";
constexpr const char* kClipIncomplete = "A imagem copiada veio incompleta.";
constexpr const char* kClipNoImage = "A área de transferência não tem imagem.";
// The window may still be on its way to the task bar when the grab starts.
constexpr double kFullScreenSettle = 0.4;
// Both in seconds: the clipboard is looked at about ten times a second, and the wait for the clip
// tool ends as a cancel after 90.
constexpr double kClipPoll = 0.1;
constexpr double kClipGiveUp = 90.0;

std::string clip_tool_failure(const std::string& err) {
    return "Não consegui abrir o recorte do Windows (" + err + ").";
}

// A grab that succeeds but holds no pixels counts as a denied capture, so an Image or PickerImage
// result from here is never empty.
CaptureResult image_result(Result<RgbaImage> img, bool picker) {
    if (!img) return CaptureResult::failed(capture_denied_detail(img.error()));
    if (img->empty()) return CaptureResult::failed(kCaptureDenied);
    CaptureResult r;
    r.kind = picker ? CaptureResult::Kind::PickerImage : CaptureResult::Kind::Image;
    r.image = std::move(img).value();
    return r;
}

// Reads the window list again because the window may have closed since the user chose it, and that
// case gets its own message. If it closes between this check and the grab, the grab's own error is
// reported.
CaptureResult capture_window(platform::DesktopSession& session, uint32_t id) {
    auto windows = session.windows();
    if (!windows) return CaptureResult::failed(capture_denied_detail(windows.error()));
    bool found = false;
    for (const auto& w : *windows) found |= w.id == id;
    if (!found) return CaptureResult::failed(kWindowGone);
    return image_result(session.grab_window(id), false);
}

CaptureResult clip_tool_capture(platform::DesktopSession& session, const CaptureDeps& deps) {
    // Watch first, so that a fast tool's copy is not missed.
    if (auto st = session.watch_clipboard(); !st) return CaptureResult::failed(capture_denied_detail(st.error()));
    if (auto st = deps.start_clip_tool(); !st) return CaptureResult::failed(clip_tool_failure(st.error()));
    // Timing starts after the tool was launched, so a slow launch does not use up the waiting
    // time.
    const double t0 = deps.now();
    for (;;) {
        deps.sleep(kClipPoll);
        // The clipboard is checked before Escape and the time limit, so a copy made during the
        // last sleep still counts. The first change ends the wait either way: if it holds no
        // readable PNG, the capture fails rather than waiting for another.
        if (session.clipboard_changed()) {
            auto png = session.read_clipboard_png();
            if (!png) return CaptureResult::failed(kClipNoImage);
            auto img = decode_clipboard_png(*png);
            if (!img) return CaptureResult::failed(kClipNoImage);
            uint64_t need = 0;
            // Four bytes per pixel, computed in 64 bits: 1920 × 1080 needs 8,294,400 bytes, and a
            // shorter buffer or an overflow is reported as incomplete.
            if (!checked_mul<uint64_t>(uint64_t{img->width} * img->height, 4, need) || img->data.size() < need)
                return CaptureResult::failed(kClipIncomplete);
            // An image of size zero needs 0 bytes and passes the check above, so it is caught
            // here.
            if (img->empty()) return CaptureResult::failed(kClipNoImage);
            CaptureResult r;
            r.kind = CaptureResult::Kind::Image;
            r.image = std::move(img).value();
            return r;
        }
        if (session.escape_pressed()) return CaptureResult::cancelled();
        if (deps.now() - t0 > kClipGiveUp) return CaptureResult::cancelled();
    }
}

}  // namespace

// Each rule gets a full pass over the list, so a later monitor flagged primary wins over an
// earlier one that merely meets a weaker rule.
std::optional<platform::Monitor> pick_primary_monitor(const std::vector<platform::Monitor>& monitors) {
    std::vector<platform::Monitor> usable;
    for (const auto& m : monitors)
        if (m.width > 0 && m.height > 0) usable.push_back(m);
    for (const auto& m : usable)
        if (m.primary) return m;
    for (const auto& m : usable)
        if (m.primary_output) return m;
    // Right and bottom edges are exclusive: a monitor at x = -1920 with width 1920 ends at 0 and
    // does not hold the point. The sums use 64 bits so that they cannot overflow.
    for (const auto& m : usable)
        if (m.x <= 0 && m.y <= 0 && int64_t{m.x} + m.width > 0 && int64_t{m.y} + m.height > 0) return m;
    if (!usable.empty()) return usable.front();
    return std::nullopt;
}

std::optional<std::pair<int32_t, int32_t>> centred_on_primary_monitor(const std::vector<platform::Monitor>& monitors,
                                                                       uint32_t side) {
    const std::optional<platform::Monitor> m = pick_primary_monitor(monitors);
    if (!m) return std::nullopt;
    // With origin 0, length 1920 and side 200 the result is 0 + (1920 - 200) / 2 = 860. The signed
    // 64-bit difference matters when the monitor is smaller than the window: length 100 gives -50,
    // an equal overhang on both sides, where unsigned arithmetic would wrap.
    const auto at = [side](int32_t origin, uint32_t length) {
        return static_cast<int32_t>(int64_t{origin} + (int64_t{length} - int64_t{side}) / 2);
    };
    return std::pair{at(m->x, m->width), at(m->y, m->height)};
}

Result<RgbaImage> grab_primary_monitor(platform::DesktopSession& session, platform::Monitor* origin) {
    auto monitors = session.monitors();
    if (!monitors) return fail(capture_denied_detail(monitors.error()));
    auto m = pick_primary_monitor(*monitors);
    if (!m) return fail(kNoMonitor);
    // Written before the grab, so the origin is filled in even when the grab then fails.
    if (origin) *origin = *m;
    auto img = session.grab_rect(m->x, m->y, m->width, m->height);
    if (!img) return fail(capture_denied_detail(img.error()));
    if (img->empty()) return fail(kCaptureDenied);
    return img;
}

CaptureResult perform_capture(const CaptureRequest& request, const CaptureDeps& deps) {
    const auto kind = static_cast<CaptureKind>(request.kind);
    // The wait comes before the session is opened and applies to full-screen captures alone; the
    // other kinds start at once.
    if (kind == CaptureKind::FullScreen) deps.sleep(kFullScreenSettle);
    auto session = deps.open_session();
    if (!session) return CaptureResult::failed(capture_denied_detail(session.error()));
    // The session is owned by this function and ends when it returns, so the helpers may use the
    // reference but not keep it.
    platform::DesktopSession& s = **session;
    switch (kind) {
        case CaptureKind::FullScreen:
        case CaptureKind::Region:
        case CaptureKind::ScreenColour: {
            platform::Monitor monitor;
            auto img = grab_primary_monitor(s, &monitor);
            // grab_primary_monitor has already worded the error for the user, so it is not wrapped
            // again.
            if (!img) return CaptureResult::failed(img.error());
            CaptureResult r;
            r.screen_x = monitor.x;
            r.screen_y = monitor.y;
            r.kind = kind == CaptureKind::FullScreen ? CaptureResult::Kind::Image : CaptureResult::Kind::PickerImage;
            r.image = std::move(img).value();
            return r;
        }
        case CaptureKind::Window:
            return capture_window(s, request.window_id);
        case CaptureKind::ClipTool:
            return clip_tool_capture(s, deps);
    }
    // Reached when request.kind holds a number that has no case above, since the cast from an
    // integer checks nothing.
    return CaptureResult::failed(kCaptureDenied);
}

// Sending comes first: a frame woken before the result was in the channel could poll, find nothing
// and leave the result waiting for some later frame.
void capture_worker(CaptureRequest request, Sender<CaptureResult> sender, const CaptureDeps& deps) {
    sender.send(perform_capture(request, deps));
    if (deps.wake) deps.wake();
}

Result<RgbaImage> decode_clipboard_png(const std::vector<uint8_t>& png) {
    // The tool copies the area as it is on the screen: the orientation tag is not applied.
    auto decoded = decode_png(png);
    if (!decoded) return fail(decoded.error());
    return std::move(decoded->pixels);
}

CaptureDeps system_capture_deps(std::function<void()> wake) {
    CaptureDeps d;
    d.open_session = [] { return platform::open_desktop_session(); };
    d.start_clip_tool = []() -> Status {
        const auto& tool = platform::find_clip_tool();
        // A missing tool is reported with the system's "no such file" text, so it reads like any
        // other failed start.
        if (!tool) return fail(std::strerror(ENOENT));
        return platform::start_clip_tool(*tool);
    };
    d.sleep = [](double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); };
    // The steady clock does not jump when the system time is changed, so the clip tool's time
    // limit stays true.
    d.now = [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
    d.wake = std::move(wake);
    return d;
}

}  // namespace bw
