/*
 * Connects the capture flow to the running program: an adapter implements the host interface over
 * the application state and one frame's context, and the free functions build it afresh for each
 * call. `capture_frame` advances the flow and draws the countdown and picker overlays in windows
 * of their own, while `capture_windows` runs the dialogs of the main window. A picked colour
 * passes through a slot guarded by a mutex, which `take_picked_colour` empties. The overlay
 * windows and the picker texture live in a record made on first use, so they outlast the adapter.
 */
#include "app/capture/capture_app.h"

#include <algorithm>
#include <cmath>

#include "app/canvas/canvas_view.h"
#include "app/capture/capture_document.h"
#include "app/capture/capture_worker.h"
#include "app/capture/overlay_input.h"
#include "app/commands/picked_colour.h"
#include "app/platform/clip_tool.h"
#include "app/platform/overlay_window.h"
#include "app/platform/texture.h"
#include "app/platform/window.h"
#include "app/widgets/eyedrop_exchange.h"
#include "core/base/tr.h"
#include "imgui.h"

namespace bw {

// What has to survive from one frame to the next. Each overlay has its own failure flag, so a
// window that could not be made is not tried again every frame and does not hold back the other
// two.
struct CaptureWindows {
    std::unique_ptr<platform::OverlayWindow> countdown, region, colour;
    bool countdown_failed = false, region_failed = false, colour_failed = false;
    platform::Texture picker_texture;
    bool countdown_shown_this_frame = false;
    // Where the countdown being shown sits, read from the desktop's monitors when it first
    // shows (none: the window system's first display is used).
    std::optional<std::optional<std::pair<int32_t, int32_t>>> countdown_origin;
};

namespace {

constexpr float kCountdownSide = 260;
constexpr float kCountdownRadius = 24;

CaptureWindows& windows_of(AppState& app) {
    if (!app.capture.windows) app.capture.windows = std::make_shared<CaptureWindows>();
    return *app.capture.windows;
}

// Makes the window on first use and returns the same one afterwards. Once creation has failed, the
// flag stays set and the answer is null from then on, so callers have to check it.
platform::OverlayWindow* overlay(std::unique_ptr<platform::OverlayWindow>& slot, bool& failed, const char* id,
                                 bool take_input, float radius) {
    if (!slot && !failed) {
        slot = platform::OverlayWindow::create(id, take_input, radius);
        failed = !slot;
    }
    return slot.get();
}

// The overlay's place: the primary monitor's origin and the frozen screen's size.
platform::OverlaySpec picker_spec(const ScreenPicker& p, const char* title) {
    platform::OverlaySpec s;
    s.title = title;
    s.x = p.screen_x;
    s.y = p.screen_y;
    // An empty picture still gives a window of 1 × 1, never one without a size.
    s.width = std::max(p.picker_image.width, 1u);
    s.height = std::max(p.picker_image.height, 1u);
    s.take_input = true;
    return s;
}

void upload_picker(CaptureWindows& w, ScreenPicker& p) {
    // Called on every overlay frame, but only the first one uploads. A new `ScreenPicker` starts
    // with id 0, which is what makes the next frozen screen replace the previous texture.
    if (p.picker_texture) return;
    const RgbaImage& img = p.picker_image;
    w.picker_texture = platform::create_texture(img.data.data(), img.width, img.height, img.width * 4, true);
    // Texture ids start at 1; a refused upload still counts as done (the overlay shows black).
    p.picker_texture = w.picker_texture.id ? w.picker_texture.id : UINT64_MAX;
}

std::optional<PointF> pointer_of(const platform::OverlayWindow& o) {
    if (auto p = o.pointer()) return PointF{p->first, p->second};
    return std::nullopt;
}

// Holds bare references to the state and the frame context, so it must not outlive the call that
// built it. Nothing that runs on a worker thread may keep a pointer to it.
class AppHost final : public CaptureHost {
public:
    AppHost(AppState& app, FrameContext& fx) : app_(app), fx_(fx) {}

    void set_status(std::string text, double now) override { bw::set_status(app_, std::move(text), now); }

    void add_captured_image(RgbaImage image, std::string name, double now) override {
        CaptureAdded added = add_capture_to_document(app_.doc, std::move(image), name);
        // The new layer has just become the current one, so an open text edit is not carried over
        // to it.
        app_.text_edit.reset();
        // The document was empty and now has the capture's size: the view must be fitted again,
        // and the path is cleared so that the new image is not tied to an earlier file.
        if (added.new_image) {
            app_.fit_view = true;
            app_.doc_path.reset();
            app_.current_tool = Tool::Move;
        }
        if (added.size_prompt) app_.capture.capture_size_prompt = added.size_prompt;
        bw::set_status(app_, std::move(added.status), now);
    }

    void deliver_picked_colour(uint32_t rgba, double) override {
        // The frame intake hands it on to the colour row that asked, or to the current tool.
        std::lock_guard lock(app_.picked_colour->mutex);
        app_.picked_colour->fresh = true;
        // Red sits in the lowest byte: 0x00332211 becomes red 0x11, green 0x22 and blue 0x33. The
        // top byte is ignored and the colour is always opaque.
        app_.picked_colour->colour = Rgba{static_cast<uint8_t>(rgba), static_cast<uint8_t>(rgba >> 8),
                                          static_cast<uint8_t>(rgba >> 16), 255};
    }

    uint64_t& eyedrop_target() override { return app_.eyedrop_target; }
    bool minimize_on_capture() const override { return app_.prefs.minimize_on_capture; }
    // Only raises a flag in the frame's requests, so the window has not moved yet when this
    // returns. That is why the flow adds a delay before it grabs the screen.
    void minimise_main() override { fx_.requests.minimise = true; }
    void restore_main() override { fx_.requests.restore = true; }
    void request_repaint(double after) override { fx_.request_repaint_after(after); }

    // Takes at most one press and marks it consumed, so a later step of the same frame that
    // respects the mark does not act on it again.
    bool take_escape_press() override {
        for (InputEvent& e : fx_.events)
            if (!e.consumed && is_key_press(e, Key::Escape)) {
                e.consumed = true;
                return true;
            }
        return false;
    }

    bool start_thread(std::function<void()> body) override { return start_detached_thread(std::move(body)); }
    // The wake callback captures nothing, so a worker can call it after this adapter is gone.
    CaptureDeps capture_deps() override { return system_capture_deps([] { platform::wake_ui(); }); }
    std::unique_ptr<platform::EscapeWatch> watch_escape() override { return platform::watch_escape_key(); }

    // Draws one frame of the countdown window. Without a window it returns quietly: the delay
    // still runs, since the flow measures it from the clock and not from what is shown.
    void show_countdown(const CountdownFace& face) override {
        CaptureWindows& w = windows_of(app_);
        auto* o = overlay(w.countdown, w.countdown_failed, "brushwright_countdown", false, kCountdownRadius);
        if (!o) return;
        platform::OverlaySpec s;
        s.title = "Brushwright: contador";
        s.width = s.height = static_cast<uint32_t>(kCountdownSide);
        // On the monitor the capture will take: the window system's first display may span
        // several monitors, or be another one.
        if (!w.countdown_origin) w.countdown_origin = countdown_origin(kCountdownSide);
        // The outer optional tells whether the monitors were asked, the inner one whether they
        // gave a place. A failed reading is thus remembered as well, and the display bounds serve
        // instead: a display 1920 wide at x = 0 puts the window at (1920 - 260) × 0.5 = 830.
        if (*w.countdown_origin) {
            s.x = (*w.countdown_origin)->first;
            s.y = (*w.countdown_origin)->second;
        } else if (auto d = platform::primary_display_bounds()) {
            s.x = d->x + static_cast<int32_t>(std::lround((static_cast<float>(d->width) - kCountdownSide) * 0.5f));
            s.y = d->y + static_cast<int32_t>(std::lround((static_cast<float>(d->height) - kCountdownSide) * 0.5f));
        }
        o->show(s);
        o->begin_frame();
        countdown_content(face);
        o->end_frame();
        // `capture_frame` clears this mark before the flow runs and hides the window afterwards if
        // it is still clear.
        w.countdown_shown_this_frame = true;
    }

    OverlayResult show_region_overlay(ScreenPicker& picker) override {
        return show_picker(picker, false);
    }

    OverlayResult show_colour_overlay(ScreenPicker& picker) override { return show_picker(picker, true); }

    void release_texture(uint64_t) override {
        CaptureWindows& w = windows_of(app_);
        platform::release_texture(w.picker_texture);
        if (w.region) w.region->hide();
        if (w.colour) w.colour->hide();
    }

private:
    // Opens a capture session just to read the monitors. A session that does not open or a list
    // that cannot be read gives nothing, and the caller falls back to the display bounds.
    std::optional<std::pair<int32_t, int32_t>> countdown_origin(float side) {
        auto session = capture_deps().open_session();
        if (!session) return std::nullopt;
        auto monitors = (*session)->monitors();
        if (!monitors) return std::nullopt;
        return centred_on_primary_monitor(*monitors, static_cast<uint32_t>(side));
    }

    // One frame of either picker. The texture is ready before the window is shown, and the input
    // is evaluated before the content is drawn, so the drawing uses the picker as the input step
    // left it.
    OverlayResult show_picker(ScreenPicker& picker, bool colour) {
        CaptureWindows& w = windows_of(app_);
        auto* o = colour ? overlay(w.colour, w.colour_failed, "brushwright_color_overlay", true, 0)
                         : overlay(w.region, w.region_failed, "brushwright_region_overlay", true, 0);
        if (!o) {
            // No window of its own could be made: nothing to pick on, so the pick ends.
            return {OverlayResult::Kind::Cancelled, {}, 0};
        }
        upload_picker(w, picker);
        o->show(picker_spec(picker, colour ? "Brushwright: conta-gotas" : "Brushwright: área"));
        const auto events = o->begin_frame();
        const ImGuiIO& io = ImGui::GetIO();
        const RectF panel{0, 0, io.DisplaySize.x, io.DisplaySize.y};
        std::optional<PointF> pointer = pointer_of(*o);
        const OverlayResult result = colour ? colour_overlay_input(panel, picker, events, pointer)
                                            : region_overlay_input(panel, picker, events, pointer);
        void* tex = w.picker_texture.imgui_id();
        if (colour) colour_overlay_content(picker, tex, pointer);
        else region_overlay_content(picker, tex, pointer);
        o->end_frame();
        return result;
    }

    AppState& app_;
    FrameContext& fx_;
};

}  // namespace

bool clip_tool_available() { return platform::find_clip_tool().has_value(); }

// The lock covers only the copy, and the colour is applied after it is released. Clearing `fresh`
// under the same lock means that each delivered colour is applied once.
void take_picked_colour(AppState& app, FrameContext& fx) {
    bool fresh = false;
    Rgba colour{};
    {
        std::lock_guard lock(app.picked_colour->mutex);
        fresh = app.picked_colour->fresh;
        colour = app.picked_colour->colour;
        app.picked_colour->fresh = false;
    }
    if (fresh) apply_screen_colour(app, colour, fx.time);
}

void take_eyedropper_request(AppState& app, FrameContext& fx) {
    const uint64_t control = take_eyedrop_request();
    // 0 stands for no request and must leave the current target alone, since a pick may still be
    // under way for it.
    if (control == 0) return;
    app.eyedrop_target = control;
    // Refused while another capture runs: the flow then sets the target back to 0.
    start_capture(app, static_cast<uint32_t>(CaptureKind::ScreenColour), 0, fx);
}

void start_capture(AppState& app, uint32_t kind, uint32_t window_id, FrameContext& fx) {
    AppHost host(app, fx);
    bw::start_capture(app.capture.flow, host, kind, window_id, fx.time);
}

void open_app_list(AppState& app, FrameContext& fx) {
    AppHost host(app, fx);
    bw::open_app_list(app.capture.flow, host);
}

void capture_frame(AppState& app, FrameContext& fx) {
    AppHost host(app, fx);
    CaptureWindows& w = windows_of(app);
    w.countdown_shown_this_frame = false;
    bw::capture_frame(app.capture.flow, host, fx.time);
    // The colour overlay is a window of its own too, so it is drawn here, outside the main
    // window's frame, like the others.
    colour_pick_frame(app.capture.flow, host, fx.time);
    // A frame without a countdown, whether it ran out or was cancelled, hides the window and
    // forgets its place. The next countdown reads the monitors again, so it follows a changed
    // desktop.
    if (!w.countdown_shown_this_frame) {
        if (w.countdown && w.countdown->shown()) w.countdown->hide();
        w.countdown_origin.reset();
    }
}

// Wider than `capture_busy`, which alone decides whether a new capture is refused: an open app
// list or an unanswered size prompt counts here as well.
bool capture_in_progress(const AppState& app) {
    const CaptureFlow& f = app.capture.flow;
    return capture_busy(f) || f.app_list.state != AppList::State::Closed || app.capture.capture_size_prompt;
}

void capture_windows(AppState& app, FrameContext& fx) {
    CaptureFlow& flow = app.capture.flow;
    AppHost host(app, fx);
    // Polled before the check for room below, so a finished listing is received even while the
    // main window is minimised.
    if (flow.app_list.state != AppList::State::Closed) poll_app_list(flow, host, fx.time);
    // A minimised window has no room: a window that first appeared there would be centred on
    // nothing and stay in the corner. They appear once the main window is back.
    const ImVec2 room = ImGui::GetMainViewport()->Size;
    if (!(room.x > 0 && room.y > 0)) return;
    if (flow.app_list.state != AppList::State::Closed) {
        AppListOutcome outcome = app_list_window(flow.app_list);
        // Escape is added to whatever the window answered. `apply_app_list_outcome` looks at the
        // chosen entry first, so a choice made in the same frame wins over the cancel.
        if (host.take_escape_press()) outcome.cancel = true;
        apply_app_list_outcome(flow, host, outcome, fx.time);
    }
    if (flow.capture_error && capture_message_window(*flow.capture_error)) flow.capture_error.reset();
    if (auto& prompt = app.capture.capture_size_prompt) {
        const SizePromptAnswer answer = capture_size_window(*prompt, app.doc.width, app.doc.height);
        if (answer != SizePromptAnswer::None) {
            // `prompt` refers to the stored optional, so its values are copied before the reset
            // that closes the window.
            const CaptureSizePrompt p = *prompt;
            prompt.reset();
            if (answer == SizePromptAnswer::Apply) {
                if (p.enlarge) {
                    // No text comes back when the page already holds the capture; the status then
                    // stays as it was.
                    if (auto text = enlarge_page_for_capture(app.doc, p.capture_width, p.capture_height))
                        set_status(app, std::move(*text), fx.time);
                }
                // The view fits the capture, not only the page it may overhang.
                if (p.fit && app.canvas_rect.width() > 0 && app.canvas_rect.height() > 0) {
                    // Each side takes the larger value: a page of 800 × 600 with a capture of 1000
                    // × 400 is fitted as 1000 × 600.
                    fit_view_to_window(app, app.canvas_rect, std::max(app.doc.width, p.capture_width),
                                       std::max(app.doc.height, p.capture_height));
                    // The fit has just been made, so a pending request for one is withdrawn and
                    // cannot replace it.
                    app.fit_view = false;
                }
            }
        }
    }
}

}  // namespace bw
