// The X11 desktop on a private Xvfb server with xlogo and xclock in known colours: screen
// and window grabs compared pixel by pixel, the window list with and without a window
// manager, and the global Escape watch. Skips when Xvfb is not installed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/capture/capture_worker.h"
#include "app/capture/window_list.h"
#include "app/platform/desktop.h"
#include "private_xvfb.h"

namespace bw::platform {
namespace {

using test::on_path;
using test::spawn;

// Gives each test its own X server, desktop session and two overlapping windows. The logo's
// outline covers x 100–301 and y 80–231 on the screen, and the clock starts at 200, 100, so it
// hides the logo's lower right part. A test calls start() before it uses desktop_ or entry().
class PrivateDesktop : public ::testing::Test {
protected:
    void start(bool window_manager) {
        if (!on_path("Xvfb") || !on_path("xlogo") || !on_path("xclock")) GTEST_SKIP() << "Xvfb, xlogo or xclock missing";
        xvfb_ = std::make_unique<test::PrivateXvfb>("640x480x24");
        ASSERT_TRUE(xvfb_->ok()) << "Xvfb did not start";
        if (window_manager) {
            if (!on_path("openbox")) GTEST_SKIP() << "openbox missing";
            pids_.push_back(spawn({"openbox"}));
            // The spawned manager gives no sign of being ready, so this pause lets it start before
            // the first window is mapped.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        auto session = open_desktop_session();
        ASSERT_TRUE(session) << session.error();
        desktop_ = std::move(*session);
        // One after the other, so that the clock is mapped last and stacked above the logo.
        pids_.push_back(spawn({"xlogo", "-bg", "red", "-fg", "blue", "-geometry", "200x150+100+80"}));
        wait_listed(1);
        // Background, hands and highlight share one green, so the clock's face is a single colour
        // that the pixel tests can look for.
        pids_.push_back(spawn({"xclock", "-bg", "green", "-fg", "green", "-hd", "green", "-hl", "green", "-geometry",
                               "150x150+200+100"}));
        wait_listed(2);
        // Being listed does not mean being painted; a grab taken too early could miss the colours.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // drawn
    }

    // Waits (up to 10 s) until `n` windows are listed.
    void wait_listed(size_t n) {
        // Fetches a fresh list on each pass; 200 passes of 50 ms make the 10 s.
        for (int i = 0; i < 200 && filter_capture_windows(*desktop_->windows(), 0).size() < n; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

    void TearDown() override {
        // The session is closed while its server still runs. The programs then end in reverse
        // order of their start, each reaped by waitpid, and the server goes last because they are
        // all its clients.
        desktop_.reset();
        for (auto it = pids_.rbegin(); it != pids_.rend(); ++it) {
            kill(*it, SIGTERM);
            waitpid(*it, nullptr, 0);
        }
        xvfb_.reset();
    }

    // Asks for the list anew on each call, so polling it shows windows come and go. The name must
    // match exactly, and the first match wins.
    std::optional<AppEntry> entry(const std::string& name) {
        for (const AppEntry& e : filter_capture_windows(*desktop_->windows(), 0))
            if (e.name == name) return e;
        return std::nullopt;
    }

    // Returns four bytes, alpha included, so a comparison with kRed or kGreen also demands an
    // opaque pixel.
    static std::vector<uint8_t> rgb(const PixelBuffer& img, uint32_t x, uint32_t y) {
        const uint8_t* p = img.pixel(x, y);
        return {p[0], p[1], p[2], p[3]};
    }

    std::unique_ptr<test::PrivateXvfb> xvfb_;
    std::unique_ptr<DesktopSession> desktop_;
    std::vector<pid_t> pids_;
};

const std::vector<uint8_t> kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255};

TEST_F(PrivateDesktop, ScreenGrabShowsTheWindowsInTheirColours) {
    start(false);
    auto img = grab_primary_monitor(*desktop_);
    ASSERT_TRUE(img) << img.error();
    ASSERT_EQ(img->width, 640u);
    ASSERT_EQ(img->height, 480u);
    // Six pixels in from the logo's corner at 100, 80. The next point, 206, 106, lies inside both
    // windows, so green there also proves the stacking order.
    EXPECT_EQ(rgb(*img, 106, 86), kRed) << "xlogo's background, inside its border";
    EXPECT_EQ(rgb(*img, 206, 106), kGreen) << "xclock above it";
    // A rectangle reaching off the screen is cut to it instead of failing.
    auto part = desktop_->grab_rect(-10, 470, 50, 50);
    ASSERT_TRUE(part) << part.error();
    EXPECT_EQ(part->width, 40u);
    EXPECT_EQ(part->height, 10u);
    // x 700 is past the 640 pixel wide screen. Nothing is left after cutting, which gives an empty
    // picture and not an error.
    auto none = desktop_->grab_rect(700, 0, 10, 10);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

TEST_F(PrivateDesktop, CoveredWindowIsGrabbedAsItself) {
    start(false);
    auto logo = entry("XLogo");
    ASSERT_TRUE(logo);
    // 200 plus a border of one pixel on each side; the height is 150 + 2 = 152 in the same way.
    EXPECT_EQ(logo->width, 202u) << "the border counts as part of the window";
    auto img = desktop_->grab_window(logo->id);
    ASSERT_TRUE(img) << img.error();
    EXPECT_EQ(img->width, 202u);
    EXPECT_EQ(img->height, 152u);
    // In the logo's own coordinates the clock starts at 100, 20, so cutting the logo out of a
    // screen grab would bring in up to 102 × 132 pixels of it. The red count guards against a
    // blank picture, which would have no green either.
    size_t green = 0, red = 0;
    for (uint32_t y = 0; y < img->height; ++y)
        for (uint32_t x = 0; x < img->width; ++x) {
            green += rgb(*img, x, y) == kGreen;
            red += rgb(*img, x, y) == kRed;
        }
    EXPECT_EQ(green, 0u) << "nothing of the clock that covers it";
    EXPECT_GT(red, 1000u);
    EXPECT_EQ(rgb(*img, 150, 10), kRed) << "under the clock, xlogo's own background";
    EXPECT_FALSE(desktop_->grab_window(0x7fffffff)) << "a window that does not exist";
}

TEST_F(PrivateDesktop, WindowManagerListWithFramesAndMinimised) {
    start(true);
    auto logo = entry("XLogo");
    auto clock = entry("XClock");
    ASSERT_TRUE(logo);
    ASSERT_TRUE(clock);
    EXPECT_GT(logo->height, 152u) << "the manager's frame is part of the visible window";
    auto img = desktop_->grab_window(logo->id);
    ASSERT_TRUE(img) << img.error();
    EXPECT_EQ(img->width, logo->width);
    EXPECT_EQ(img->height, logo->height);

    pid_t p = spawn({"xdotool", "windowminimize", "--sync", std::to_string(logo->id)});
    // The process is not in pids_, so it is reaped here and not in TearDown().
    waitpid(p, nullptr, 0);
    // Gives the window list up to 2 s (40 × 50 ms) to drop the logo.
    for (int i = 0; i < 40 && entry("XLogo"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(entry("XLogo")) << "minimised windows are not offered";
    EXPECT_TRUE(entry("XClock"));
    // Uses the id saved before minimising, since the list no longer offers the window.
    EXPECT_FALSE(desktop_->grab_window(logo->id)) << "a minimised window cannot be copied";
}

TEST_F(PrivateDesktop, EscapeIsSeenWhateverHasTheFocus) {
    start(false);
    if (!on_path("xdotool")) GTEST_SKIP() << "xdotool missing";
    auto watch = watch_escape_key();
    ASSERT_TRUE(watch);
    EXPECT_FALSE(watch->pressed());
    pid_t p = spawn({"xdotool", "key", "Escape"});
    waitpid(p, nullptr, 0);
    bool seen = false;
    // The key event may arrive late, so the watch is polled for up to 1 s. The call that returns
    // true uses up the press, which the last check relies on.
    for (int i = 0; i < 40 && !seen; ++i) {
        seen = watch->pressed();
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    EXPECT_TRUE(seen);
    EXPECT_FALSE(watch->pressed()) << "a press counts once";
}

}  // namespace
}  // namespace bw::platform
