/*
 * Runs a screen capture as a state machine stepped once per frame: a request waits out its delay,
 * a worker thread grabs the screen, and its answer comes back through a channel that the steps
 * poll. A finished image goes straight to the host, while a picker image stays in the flow as a
 * frozen screen until the area or colour overlay ends. Windows, status texts and the document are
 * reached through the host alone. The app list is fetched in the same way over a channel of its
 * own, and choosing an entry starts a window capture.
 */
#include "app/capture/capture_flow.h"

#include <cmath>
#include <system_error>
#include <thread>

#include "app/capture/window_list.h"
#include "core/base/numeric.h"
#include "core/base/tr.h"

namespace bw {

namespace {

constexpr double kFullScreenDelay = 3.0;
// Time for the main window to get out of the way before the screen is grabbed.
constexpr double kMinimiseDelay = 0.7;
// Seconds until the next look at a clock or a channel; without these repaint requests an idle
// interface might not run another step.
constexpr double kPollInterval = 0.1;
constexpr const char* kNoAnswer = "A captura parou sem resposta.";

// Not looked up in the table: it reads the same in every language.
std::string countdown_status(uint32_t n) { return "Capturando em " + std::to_string(n) + "… ESC cancela."; }

std::string image_name(const CaptureFlow& flow) {
    switch (static_cast<CaptureKind>(flow.capture_kind)) {
        case CaptureKind::FullScreen: return std::string(tr("Tela Cheia"));
        case CaptureKind::Window: return flow.capture_app_name;
        case CaptureKind::ClipTool: return std::string(tr("Recorte"));
        default: return std::string(tr("Janela"));
    }
}

// The texture has to go while its id is still known, so before the reset. An id of 0 means that
// the overlay never got as far as an upload.
void remove_picker(CaptureFlow& flow, CaptureHost& host) {
    if (flow.screen_picker && flow.screen_picker->picker_texture) host.release_texture(flow.screen_picker->picker_texture);
    flow.screen_picker.reset();
}

// The single end of a worker's run, also for a run that never started or gave no answer. The flow
// is set back to idle before the result is looked at; a picker image then keeps it busy through
// `screen_picker`.
void handle_result(CaptureFlow& flow, CaptureHost& host, CaptureResult result, double now) {
    flow.capture_state = CaptureState::Idle;
    flow.receiver = {};
    const auto kind = static_cast<CaptureKind>(flow.capture_kind);
    const bool failed = result.kind == CaptureResult::Kind::Failed;
    // A region capture keeps the window out of the way until its overlay closes.
    if (flow.capture_minimised && (kind != CaptureKind::Region || failed)) host.restore_main();
    switch (result.kind) {
        case CaptureResult::Kind::Failed:
            host.set_status(std::string(tr("A captura falhou.")), now);
            // No colour will come, so the control that asked for one must not stay the target.
            host.eyedrop_target() = 0;
            flow.capture_error = std::move(result.text);
            break;
        case CaptureResult::Kind::Cancelled:
            host.set_status(std::string(tr("Captura cancelada.")), now);
            break;
        case CaptureResult::Kind::Image:
            make_opaque(result.image);
            host.add_captured_image(std::move(result.image), image_name(flow), now);
            break;
        case CaptureResult::Kind::PickerImage: {
            make_opaque(result.image);
            const bool region = kind == CaptureKind::Region;
            // Read before `remove_picker` destroys the picker that holds it.
            PointF drag = flow.screen_picker ? flow.screen_picker->drag_start : PointF{};
            remove_picker(flow, host);
            // The 0 after the image is the texture id, which makes the overlay upload this
            // picture. The next value is the mode: 2 sends the picker to `colour_pick_frame`, 0 to
            // `region_overlay_step`.
            flow.screen_picker =
                ScreenPicker{std::move(result.image), 0, region ? 0 : 2, drag, result.screen_x, result.screen_y};
            host.set_status(std::string(region ? tr("Arraste para escolher a área. ESC cancela.")
                                               : tr("Clique numa cor da tela. ESC cancela.")),
                            now);
            break;
        }
    }
    host.request_repaint(0);
}

void start_worker(CaptureFlow& flow, CaptureHost& host, double now) {
    // Escape cancels only while waiting, so the watch ends before the worker starts.
    flow.escape_watch.reset();
    auto [sender, receiver] = make_channel<CaptureResult>();
    flow.receiver = std::move(receiver);
    flow.capture_state = CaptureState::Running;
    // The worker gets its own copy of the request and never reads the flow, which the interface
    // thread goes on changing. The sender moves into the thread's function, so it goes away with
    // it, and `running_step` can see that nobody is left to answer.
    const CaptureRequest request{flow.capture_kind, flow.capture_window_id};
    const bool started = host.start_thread(
        [request, sender = std::move(sender), deps = host.capture_deps()]() mutable {
            capture_worker(request, std::move(sender), deps);
        });
    if (!started) {
        // Without a worker nothing would ever answer: end the capture now.
        handle_result(flow, host, CaptureResult::failed(kNoAnswer), now);
        return;
    }
    host.set_status(std::string(tr("Capturando…")), now);
    host.request_repaint(kPollInterval);
}

void region_overlay_step(CaptureFlow& flow, CaptureHost& host, double now) {
    ScreenPicker& picker = *flow.screen_picker;
    const OverlayResult result = host.show_region_overlay(picker);
    host.request_repaint(0);
    if (result.kind == OverlayResult::Kind::None) return;
    // The frozen picture is moved out first because `remove_picker` destroys the picker. The
    // reference `picker` must not be used after that call.
    RgbaImage frozen = std::move(flow.screen_picker->picker_image);
    remove_picker(flow, host);
    host.restore_main();
    if (result.kind == OverlayResult::Kind::Area) {
        RgbaImage crop = crop_image(frozen, result.area);
        if (!crop.empty()) {
            host.add_captured_image(std::move(crop), std::string(tr("Janela")), now);
            return;
        }
    }
    // Escape, a close request, a drag too small to mean an area, or an empty crop.
    host.set_status(std::string(tr("Captura cancelada.")), now);
}

void waiting_step(CaptureFlow& flow, CaptureHost& host, double now) {
    // The single `|` asks both sources every time, so a press in the main window's events is
    // consumed even when the watch saw it too. The watch may be null, hence the test before it.
    const bool escape = host.take_escape_press() | (flow.escape_watch && flow.escape_watch->pressed());
    if (escape) {
        flow.capture_state = CaptureState::Idle;
        flow.escape_watch.reset();
        if (flow.capture_minimised) host.restore_main();
        host.set_status(std::string(tr("Captura cancelada.")), now);
        return;
    }
    // Measured from the clock, so slow or skipped frames do not lengthen the wait. A capture with
    // a delay of 0 has nothing remaining and starts its worker the first time this step runs.
    const double remaining = flow.capture_delay - (now - flow.capture_started_at);
    if (remaining > 0) {
        // Rounded up: 1.8 seconds left reads 2, and the last tenth still reads 1 instead of 0.
        const uint32_t n = std::max<uint32_t>(sat_cast<uint32_t>(std::ceil(remaining)), 1);
        if (static_cast<CaptureKind>(flow.capture_kind) == CaptureKind::FullScreen)
            host.set_status(countdown_status(n), now);
        host.request_repaint(kPollInterval);
        return;
    }
    start_worker(flow, host, now);
}

void running_step(CaptureFlow& flow, CaptureHost& host, double now) {
    // The queue is read before the closed check, so an answer already waiting there is used even
    // if its worker has ended. Only an empty, closed channel counts as no answer.
    if (auto result = flow.receiver.try_recv()) {
        handle_result(flow, host, std::move(*result), now);
    } else if (flow.receiver.closed()) {
        handle_result(flow, host, CaptureResult::failed(kNoAnswer), now);
    } else {
        host.request_repaint(kPollInterval);
    }
}

}  // namespace

// The thread is never joined, so `body` must own all that it uses. False means that the system
// could not start a thread; the body, with everything it captured, is then destroyed without
// having run.
bool start_detached_thread(std::function<void()> body) {
    try {
        std::thread(std::move(body)).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

// The state is already idle while a frozen screen waits for its area or colour, so the picker has
// to be tested as well.
bool capture_busy(const CaptureFlow& flow) {
    return flow.capture_state != CaptureState::Idle || flow.screen_picker.has_value();
}

void start_capture(CaptureFlow& flow, CaptureHost& host, uint32_t kind, uint32_t window_id, double now) {
    if (capture_busy(flow)) {
        host.eyedrop_target() = 0;
        return;
    }
    // Starting a capture closes the app list and drops the receiver of a listing still under way.
    flow.app_list = {};
    bool minimised = false;
    double delay = 0;
    // Full screen waits 3 seconds and minimises only if the preference says so. An area or
    // clipping capture always minimises and waits just for that. Window and colour captures do
    // neither.
    switch (static_cast<CaptureKind>(kind)) {
        case CaptureKind::FullScreen:
            minimised = host.minimize_on_capture();
            delay = kFullScreenDelay;
            break;
        case CaptureKind::Region:
        case CaptureKind::ClipTool:
            minimised = true;
            delay = kMinimiseDelay;
            break;
        default:
            break;
    }
    if (minimised) host.minimise_main();
    flow.capture_state = CaptureState::Waiting;
    flow.capture_kind = kind;
    flow.capture_window_id = window_id;
    flow.capture_started_at = now;
    flow.capture_delay = delay;
    flow.capture_minimised = minimised;
    // Without a delay the waiting step ends at once, so there would be nothing to watch for.
    flow.escape_watch = delay > 0 ? host.watch_escape() : nullptr;
    if (static_cast<CaptureKind>(kind) == CaptureKind::ClipTool)
        host.set_status(std::string(tr("Escolha a área no Windows. ESC cancela.")), now);
    else if (static_cast<CaptureKind>(kind) == CaptureKind::FullScreen)
        host.set_status(countdown_status(3), now);
    else
        host.set_status(std::string(tr("Capturando…")), now);
    host.request_repaint(0);
}

// Refused while a capture runs or a picker is open. Otherwise any earlier list is discarded with
// its receiver, so a late answer to it cannot reach the new one.
void open_app_list(CaptureFlow& flow, CaptureHost& host) {
    if (capture_busy(flow)) return;
    auto [sender, receiver] = make_channel<AppListResult>();
    flow.app_list = {};
    flow.app_list.state = AppList::State::Loading;
    flow.app_list.receiver = std::move(receiver);
    // A thread that cannot start drops the sender: the next poll reports the dead listing.
    host.start_thread([sender = std::move(sender), deps = host.capture_deps()]() mutable {
        list_capture_windows(std::move(sender), deps);
    });
}

void capture_frame(CaptureFlow& flow, CaptureHost& host, double now) {
    if (flow.capture_state == CaptureState::Waiting &&
        static_cast<CaptureKind>(flow.capture_kind) == CaptureKind::FullScreen) {
        // The same sum as in `waiting_step`, which runs below with the same `now`: in the frame
        // where the wait is over, no countdown is drawn and the worker starts.
        const double remaining = flow.capture_delay - (now - flow.capture_started_at);
        if (remaining > 0) host.show_countdown(countdown_face(remaining));
    }
    // Runs before the state switch, so a picker image received there gets its overlay in the next
    // frame, for which `handle_result` has asked at once.
    if (flow.screen_picker && flow.screen_picker->picker_mode != 2) region_overlay_step(flow, host, now);
    switch (flow.capture_state) {
        case CaptureState::Idle: break;
        case CaptureState::Waiting: waiting_step(flow, host, now); break;
        case CaptureState::Running: running_step(flow, host, now); break;
    }
}

// The counterpart of `region_overlay_step` for mode 2. The picker is removed before the colour is
// delivered, so the flow is free again by then; the result is a value of its own and stays valid.
void colour_pick_frame(CaptureFlow& flow, CaptureHost& host, double now) {
    if (!flow.screen_picker || flow.screen_picker->picker_mode != 2) return;
    const OverlayResult result = host.show_colour_overlay(*flow.screen_picker);
    host.request_repaint(0);
    if (result.kind == OverlayResult::Kind::None) return;
    remove_picker(flow, host);
    host.restore_main();
    if (result.kind == OverlayResult::Kind::Colour) {
        // The target stays set here, because the colour still has to find the control that asked.
        // Only the cancelled branch clears it.
        host.deliver_picked_colour(result.colour, now);
    } else {
        host.eyedrop_target() = 0;
        host.set_status(std::string(tr("Conta-gotas cancelado.")), now);
    }
}

void poll_app_list(CaptureFlow& flow, CaptureHost& host, double now) {
    if (flow.app_list.state != AppList::State::Loading) return;
    auto message = flow.app_list.receiver.try_recv();
    if (!message) {
        // Closed without a message: the thread did not start, or it ended without an answer.
        if (flow.app_list.receiver.closed()) {
            flow.app_list = {};
            host.set_status(std::string(tr("Não foi possível listar os apps.")), now);
        } else {
            host.request_repaint(kPollInterval);
        }
        return;
    }
    // The outer layer says that a message came, the inner one whether it holds the windows or an
    // error text. An error opens the message window through `capture_error`, whereas an empty list
    // gives only a status line.
    if (!*message) {
        flow.app_list = {};
        flow.capture_error = message->error();
        return;
    }
    if (message->value().empty()) {
        flow.app_list = {};
        host.set_status(std::string(tr("Nenhum app com janela aberta para capturar.")), now);
        return;
    }
    flow.app_list.entries = std::move(message->value());
    flow.app_list.receiver = {};
    flow.app_list.state = AppList::State::Loaded;
}

// A choice goes before a cancel, and a cancel before a refresh, if several are set in one frame.
void apply_app_list_outcome(CaptureFlow& flow, CaptureHost& host, const AppListOutcome& outcome, double now) {
    if (outcome.chosen) {
        // Cleared first, so an id missing from the list leaves no name from an earlier capture.
        // The search must come before the list is reset, which destroys its entries.
        flow.capture_app_name.clear();
        for (const AppEntry& e : flow.app_list.entries)
            if (e.id == *outcome.chosen) {
                flow.capture_app_name = e.name;
                break;
            }
        flow.app_list = {};
        start_capture(flow, host, static_cast<uint32_t>(CaptureKind::Window), *outcome.chosen, now);
    } else if (outcome.cancel) {
        flow.app_list = {};
    } else if (outcome.refresh) {
        flow.app_list = {};
        open_app_list(flow, host);
    }
}

}  // namespace bw
