// Fakes for the capture tests: a scripted desktop and a host that records what the
// capture flow asks of the program.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/capture/capture_flow.h"

namespace bw::test {

// Fills the buffer four bytes at a time in the order red, green, blue, alpha. Alpha is opaque
// unless the caller says otherwise.
inline RgbaImage solid_image(uint32_t w, uint32_t h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    RgbaImage img(w, h);
    for (size_t i = 0; i < img.data.size(); i += 4) {
        img.data[i] = r;
        img.data[i + 1] = g;
        img.data[i + 2] = b;
        img.data[i + 3] = a;
    }
    return img;
}

// What the fake desktop answers and what it was asked. The test and the sessions share one script,
// so an answer can be changed between frames and the log outlives the session that wrote it.
struct DesktopScript {
    // One 8 × 6 monitor at the origin. The flow tests count on this size when they check the
    // captured width and the cut of a region.
    Result<std::vector<platform::Monitor>> monitors = std::vector<platform::Monitor>{{0, 0, 8, 6, false, false}};
    // Gives an image of the size asked for with alpha 0, so a test can see that the capture makes
    // it opaque.
    std::function<Result<PixelBuffer>(int32_t, int32_t, uint32_t, uint32_t)> grab_rect =
        [](int32_t, int32_t, uint32_t w, uint32_t h) -> Result<PixelBuffer> { return solid_image(w, h, 9, 8, 7, 0); };
    Result<std::vector<platform::TopWindow>> windows = std::vector<platform::TopWindow>{};
    Result<PixelBuffer> window_image = solid_image(4, 3, 1, 2, 3);
    // Clipboard: the poll at which it changes (0 = never), and what reading then gives.
    int clipboard_changes_at = 0;
    // Reading fails until a test puts bytes here, even if the clipboard is scripted to change.
    Result<std::vector<uint8_t>> clipboard_png = fail("no image");
    int escape_at = 0;  // the poll at which Escape is down (0 = never)
    // Grabs, the clipboard watch and starts of the clip tool, in call order. Listing monitors or
    // windows and reading the clipboard leave no entry.
    std::vector<std::string> calls;
    // Counted by `clipboard_changed` alone; both poll numbers above are measured against it.
    int polls = 0;
};

// Holds nothing but the shared script, so every session opened on one script goes on with the same
// log and poll count.
class FakeDesktop final : public platform::DesktopSession {
public:
    explicit FakeDesktop(std::shared_ptr<DesktopScript> s) : s_(std::move(s)) {}
    Result<std::vector<platform::Monitor>> monitors() override { return s_->monitors; }
    Result<PixelBuffer> grab_rect(int32_t x, int32_t y, uint32_t w, uint32_t h) override {
        // Logged before the script answers, so a grab that fails is in the log as well.
        s_->calls.push_back("grab_rect " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) +
                            "x" + std::to_string(h));
        return s_->grab_rect(x, y, w, h);
    }
    Result<std::vector<platform::TopWindow>> windows() override { return s_->windows; }
    Result<PixelBuffer> grab_window(uint32_t id) override {
        s_->calls.push_back("grab_window " + std::to_string(id));
        return s_->window_image;
    }
    Status watch_clipboard() override {
        s_->calls.push_back("watch_clipboard");
        return {};
    }
    bool clipboard_changed() override {
        // Counts first, then compares. With `clipboard_changes_at` = 3, the first two calls give
        // false and the third and later ones true.
        ++s_->polls;
        return s_->clipboard_changes_at && s_->polls >= s_->clipboard_changes_at;
    }
    Result<std::vector<uint8_t>> read_clipboard_png() override { return s_->clipboard_png; }
    // Does not count a poll itself. With `escape_at` = 2, Escape is seen only after the second
    // `clipboard_changed`, and code that asks for Escape alone would never see it.
    bool escape_pressed() override { return s_->escape_at && s_->polls >= s_->escape_at; }

private:
    std::shared_ptr<DesktopScript> s_;
};

// A clock that only moves when the worker sleeps.
struct FakeClock {
    double t = 100;
    std::vector<double> sleeps;
};

// Builds the worker's dependencies over the shared script and clock. The functions hold shared
// pointers by value, so a worker body can keep them as long as it needs. `tool_start` is what each
// start of the clip tool reports.
inline CaptureDeps fake_deps(std::shared_ptr<DesktopScript> script, std::shared_ptr<FakeClock> clock,
                             Status tool_start = {}) {
    CaptureDeps d;
    d.open_session = [script]() -> Result<std::unique_ptr<platform::DesktopSession>> {
        // Turned into the base pointer here, so `Result` is built from exactly the type it holds.
        return std::unique_ptr<platform::DesktopSession>(std::make_unique<FakeDesktop>(script));
    };
    d.start_clip_tool = [script, tool_start] {
        script->calls.push_back("start_clip_tool");
        return tool_start;
    };
    // Notes the length and moves the clock by it, so timed waits end at once and `now` still
    // agrees with them.
    d.sleep = [clock](double s) {
        clock->sleeps.push_back(s);
        clock->t += s;
    };
    d.now = [clock] { return clock->t; };
    return d;
}

// Reads the flag through a pointer, so a test can press Escape after the watch was made. The flag
// has to outlive the watch, and reading does not clear it.
class FakeEscapeWatch final : public platform::EscapeWatch {
public:
    explicit FakeEscapeWatch(bool* flag) : flag_(flag) {}
    bool pressed() override { return *flag_; }

private:
    bool* flag_;
};

// Plays the program's side on the test's own thread. Worker bodies wait in a queue until the test
// runs or drops them, which fixes the order of worker and frames.
class FakeHost final : public CaptureHost {
public:
    struct Added {
        RgbaImage image;
        std::string name;
    };

    std::string status;
    std::vector<Added> added;
    std::vector<uint32_t> delivered;
    uint64_t target = 0;
    bool minimize_pref = false;
    int minimises = 0, restores = 0;
    // The last repaint asked for; −1 means none so far.
    double repaint = -1;
    bool escape_in_main = false;
    bool escape_global = false;
    bool threads_start = true;
    // The body then runs inside `start_thread`, so its answer is ready before the call returns.
    bool run_threads_at_once = false;
    std::deque<std::function<void()>> threads;
    std::shared_ptr<DesktopScript> script = std::make_shared<DesktopScript>();
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::vector<CountdownFace> countdowns;
    // Given back on every frame that shows the overlay until the test changes them. The default
    // value leaves the picker open.
    OverlayResult region_result, colour_result;
    int region_shown = 0, colour_shown = 0;
    std::vector<uint64_t> released;

    void set_status(std::string text, double) override { status = std::move(text); }
    void add_captured_image(RgbaImage image, std::string name, double) override {
        added.push_back({std::move(image), std::move(name)});
    }
    void deliver_picked_colour(uint32_t rgba, double) override {
        delivered.push_back(rgba);
        // Delivering uses up the target, so after a successful pick it is this fake that has set
        // it to 0.
        target = 0;
    }
    uint64_t& eyedrop_target() override { return target; }
    bool minimize_on_capture() const override { return minimize_pref; }
    void minimise_main() override { ++minimises; }
    void restore_main() override { ++restores; }
    void request_repaint(double after) override { repaint = after; }
    // Gives a press once and clears it, whereas `escape_global` stays set until the test resets
    // it.
    bool take_escape_press() override {
        const bool e = escape_in_main;
        escape_in_main = false;
        return e;
    }
    bool start_thread(std::function<void()> body) override {
        // Checked first, so a refusal wins over running at once, and the body is neither run nor
        // kept.
        if (!threads_start) return false;
        if (run_threads_at_once) body();
        else threads.push_back(std::move(body));
        return true;
    }
    CaptureDeps capture_deps() override { return fake_deps(script, clock); }
    std::unique_ptr<platform::EscapeWatch> watch_escape() override {
        return std::make_unique<FakeEscapeWatch>(&escape_global);
    }
    void show_countdown(const CountdownFace& face) override { countdowns.push_back(face); }
    OverlayResult show_region_overlay(ScreenPicker& picker) override {
        ++region_shown;
        // Sets a made-up texture id once, so that a test can check its release. The colour overlay
        // uses another number, which tells the two apart.
        if (!picker.picker_texture) picker.picker_texture = 77;
        return region_result;
    }
    OverlayResult show_colour_overlay(ScreenPicker& picker) override {
        ++colour_shown;
        if (!picker.picker_texture) picker.picker_texture = 78;
        return colour_result;
    }
    void release_texture(uint64_t texture) override { released.push_back(texture); }

    // Runs the oldest waiting worker body, as its thread would.
    void run_thread() {
        // Taken out of the queue before it runs, so a body that starts another thread does not
        // disturb it. At least one body has to be waiting.
        auto body = std::move(threads.front());
        threads.pop_front();
        body();
    }
    // Drops the oldest waiting body without running it: a worker that died.
    void kill_thread() { threads.pop_front(); }
};

}  // namespace bw::test
