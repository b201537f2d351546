// The on-screen eyedropper end to end in the running frame loop on a private Xvfb server: a
// colour control's request freezes the screen in the overlay window, a click there brings
// the pixel's colour back to that control, and Escape cancels. The pointer and keys come
// from xdotool (XTEST), as from a user. Skips when Xvfb, xlogo or xdotool is missing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/capture/capture_flow.h"
#include "app/widgets/eyedrop_exchange.h"
#include "app/shell/create_app.h"
#include "app/settings/fonts.h"
#include "app/platform/window.h"
#include "imgui.h"
#include "private_xvfb.h"

namespace bw {
namespace {

constexpr uint64_t kControl = 0x5eed;

// What the run leaves behind: the program state is gone with its window.
struct Findings {
    bool picker_seen = false;
    std::optional<Rgba> delivered;
    std::string status;
    uint64_t eyedrop_target = 0;
    Rgba arrow_colour{};
};

// The program's frame steps in the real window loop, with a script run after each frame's
// interface: it asks for the eyedropper once, acts on the overlay when it is shown, and
// notes what reached the control, until the pick is over or time runs out.
class EyedropperRun final : public AppFrames {
public:
    EyedropperRun(std::vector<std::string> action, Findings& out, std::vector<pid_t>& pids)
        : AppFrames(make_app_state(default_preferences())), action_(std::move(action)), out_(out), pids_(pids) {}

    void ui(FrameContext& fx) override {
        AppFrames::ui(fx);
        AppState& a = app();
        if (++frames_ == 3) post_eyedrop_request(kControl);
        const auto& picker = a.capture.flow.screen_picker;
        if (picker && picker->picker_texture != 0) {
            out_.picker_seen = true;
            // A few frames of the overlay first, so that its window is mapped and grabbing.
            if (++overlay_frames_ == 10) pids_.push_back(test::spawn(action_));
        }
        if (auto c = take_control_colour(kControl)) out_.delivered = c;
        out_.status = a.status_text;
        out_.eyedrop_target = a.eyedrop_target;
        out_.arrow_colour = a.prefs.styles.arrow.stroke;
        const bool over = out_.picker_seen && !capture_busy(a.capture.flow);
        if (over || std::chrono::steady_clock::now() - start_ > std::chrono::seconds(20)) fx.requests.close = true;
        fx.request_repaint_after(0.02);
    }

private:
    std::vector<std::string> action_;
    Findings& out_;
    std::vector<pid_t>& pids_;
    int frames_ = 0, overlay_frames_ = 0;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

class ScreenEyedropper : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xlogo", "xdotool"})
            if (!test::on_path(tool)) GTEST_SKIP() << tool << " missing";
        xvfb_ = std::make_unique<test::PrivateXvfb>("1280x800x24");
        ASSERT_TRUE(xvfb_->ok()) << "Xvfb did not start";
        // Without a window manager the window sits where asked, above the program's window
        // (centred, from y = 140): its background at the top-left corner of the screen.
        pids_.push_back(test::spawn({"xlogo", "-bg", "#0AC8FF", "-fg", "black", "-geometry", "200x120+0+0"}));
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
    }

    void TearDown() override {
        for (auto it = pids_.rbegin(); it != pids_.rend(); ++it) {
            kill(*it, SIGTERM);
            waitpid(*it, nullptr, 0);
        }
        xvfb_.reset();
    }

    // Runs the program's window until the pick a control started is over; `action` is the
    // xdotool command given once the overlay shows.
    Findings run(std::vector<std::string> action) {
        Findings out;
        const Status s = platform::run_window(platform::WindowOptions{}, [&]() -> std::unique_ptr<platform::FrameHandler> {
            load_interface_fonts(*ImGui::GetIO().Fonts, shrunk_text_size(kToolkitTextSize));
            return std::make_unique<EyedropperRun>(std::move(action), out, pids_);
        });
        EXPECT_TRUE(s) << s.error();
        return out;
    }

    std::unique_ptr<test::PrivateXvfb> xvfb_;
    std::vector<pid_t> pids_;
};

TEST_F(ScreenEyedropper, ClickBringsTheScreenColourToTheControlThatAsked) {
    const Rgba arrow_before = default_preferences().styles.arrow.stroke;
    const Findings r = run({"xdotool", "mousemove", "8", "8", "sleep", "0.2", "click", "1"});
    ASSERT_TRUE(r.picker_seen) << "the frozen screen never showed; status: " << r.status;
    ASSERT_TRUE(r.delivered) << "status: " << r.status;
    EXPECT_EQ(*r.delivered, (Rgba{10, 200, 255, 255}));
    EXPECT_EQ(r.status, "Cor capturada: RGB(10, 200, 255)  #0AC8FF");
    EXPECT_EQ(r.eyedrop_target, 0u);
    EXPECT_EQ(r.arrow_colour, arrow_before) << "the tool's colour is not the control's";
}

TEST_F(ScreenEyedropper, EscapeCancelsWithoutAColour) {
    const Findings r = run({"xdotool", "mousemove", "8", "8", "sleep", "0.2", "key", "Escape"});
    ASSERT_TRUE(r.picker_seen) << "the frozen screen never showed; status: " << r.status;
    EXPECT_FALSE(r.delivered);
    EXPECT_EQ(r.status, "Conta-gotas cancelado.");
    EXPECT_EQ(r.eyedrop_target, 0u);
}

}  // namespace
}  // namespace bw
