/*
 * Checks how a raw list of top-level windows becomes the list of applications offered for capture.
 * Windows that do not qualify are dropped, the rest are grouped by trimmed application name with
 * the largest window standing for each group, and the entries are sorted by lower-cased name. The
 * inputs are built by hand, so no real windows are needed. The second argument of the filter is
 * the program's own process id, which keeps its own windows out.
 */
#include "app/capture/window_list.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

using platform::TopWindow;
using platform::WindowFrame;

// The defaults describe a window that passes the filter: a process id of 100, which differs from
// the own ids used below, and not minimised. An empty optional for name or pid stands for a value
// the system did not give.
TopWindow win(uint32_t id, std::optional<std::string> name, uint32_t w, uint32_t h, std::string title = "",
              std::optional<uint32_t> pid = 100, bool minimised = false) {
    TopWindow t;
    t.id = id;
    t.pid = pid;
    t.app_name = std::move(name);
    t.title = title;
    t.frame = WindowFrame{0, 0, w, h};
    t.minimised = minimised;
    return t;
}

std::vector<std::string> names(const std::vector<AppEntry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.name);
    return out;
}

TEST(WindowList, LeavesOutWhatCannotOrShouldNotBeCaptured) {
    // The helper always sets a frame, so the window without one is made by clearing it afterwards.
    TopWindow no_frame = win(9, "NoFrame", 0, 0);
    no_frame.frame.reset();
    const std::vector<TopWindow> windows = {
        win(1, "Own", 500, 500, "", 4242),
        win(2, "Hidden", 500, 500, "", 100, true),
        win(3, std::nullopt, 500, 500),
        win(4, "  \t ", 500, 500),
        win(5, "BrushWright", 500, 500, "", 101),  // another instance of the program
        win(6, "Palette", 30, 200),
        win(7, "Strip", 200, 39),
        win(8, "Edge", 40, 40),
        no_frame,
        win(10, " Padded ", 100, 100, "t", std::nullopt),
    };
    // Both sides must reach 40: 30 × 200 and 200 × 39 are dropped, 40 × 40 stays. A missing
    // process id does not exclude a window, but a missing or blank name does.
    const auto entries = filter_capture_windows(windows, 4242);
    EXPECT_EQ(names(entries), (std::vector<std::string>{"Edge", "Padded"}));
    EXPECT_EQ(entries[1].id, 10u);
}

TEST(WindowList, OneEntryPerAppWithItsLargestWindow) {
    const auto entries = filter_capture_windows(
        {win(1, "Editor", 800, 600, "small"), win(2, "Editor", 1200, 900, "large"), win(3, "Editor", 900, 1200, "tie"),
         win(4, "Editor ", 100, 100, "trimmed key")},
        1);
    ASSERT_EQ(entries.size(), 1u);
    // 1200 × 900 and 900 × 1200 are both 1,080,000 pixels, so only a strictly larger area may
    // replace the window already held.
    EXPECT_EQ(entries[0].id, 2u) << "an equal area keeps the earlier window";
    EXPECT_EQ(entries[0].title, "large");
    EXPECT_EQ(entries[0].width, 1200u);
    EXPECT_EQ(entries[0].height, 900u);
}

TEST(WindowList, SortedByLowerCasedName) {
    const auto entries = filter_capture_windows(
        {win(1, "Zeta", 100, 100), win(2, "alpha", 100, 100), win(3, "Beta", 100, 100), win(4, "Ébano", 100, 100),
         win(5, "éden", 100, 100)},
        1);
    // Lower case is used for ordering only; the entries keep their own spelling.
    EXPECT_EQ(names(entries), (std::vector<std::string>{"alpha", "Beta", "Zeta", "Ébano", "éden"}))
        << "é sorts after z by bytes, and É lower-cases to é";
    EXPECT_EQ(utf8_lower("ÀÉÎÕÜ Straße ΣΑ"), "àéîõü straße σα");
}

}  // namespace
}  // namespace bw
