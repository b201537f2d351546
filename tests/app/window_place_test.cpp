// Where the main window opens: a saved size that fits the work area is kept, a larger one is
// cut to it, frame included, and the window is centred in the area.
#include <gtest/gtest.h>

#include "app/platform/window.h"

namespace bw {
namespace {

using platform::FrameBorders;
using platform::ScreenArea;

TEST(WindowPlace, TheSavedSizeIsKeptWhereItFitsAndCutToTheWorkAreaWhereNot) {
    const ScreenArea screen{0, 0, 1280, 800};
    const FrameBorders openbox{24, 1, 1, 1};
    struct Case {
        const char* what;
        int w, h;
        ScreenArea area;
        FrameBorders borders;
        ScreenArea want;
    };
    const Case cases[] = {
        {"fits", 1100, 520, screen, openbox, {90, 151, 1100, 520}},
        {"too large", 2000, 1200, screen, openbox, {1, 24, 1278, 775}},
        {"far too large", 10000, 10000, screen, openbox, {1, 24, 1278, 775}},
        {"too wide only", 2000, 500, screen, {}, {0, 150, 1280, 500}},
        {"frame not known yet", 2000, 1200, screen, {}, {0, 0, 1280, 800}},
        // A panel at the top: the work area starts below it; a second monitor to the left.
        {"work area below a panel", 1400, 900, {0, 30, 1280, 770}, openbox, {1, 54, 1278, 745}},
        {"monitor left of the origin", 800, 600, {-1920, 0, 1920, 1080}, openbox, {-1360, 251, 800, 600}},
        {"exactly the area with its frame", 1278, 775, screen, openbox, {1, 24, 1278, 775}},
        {"no area known", 2000, 1200, {}, openbox, {0, 0, 2000, 1200}},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::fit_window_to_area(c.w, c.h, c.area, c.borders), c.want) << c.what;
}

}  // namespace
}  // namespace bw
