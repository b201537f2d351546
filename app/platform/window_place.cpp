/*
 * Works out where a window opens from plain numbers, without asking the window system.
 */
#include <algorithm>

#include "app/platform/window.h"

namespace bw::platform {

ScreenArea fit_window_to_area(int width, int height, const ScreenArea& area, const FrameBorders& borders) {
    if (area.width <= 0 || area.height <= 0) return ScreenArea{area.x, area.y, width, height};
    const int frame_w = std::max(borders.left, 0) + std::max(borders.right, 0);
    const int frame_h = std::max(borders.top, 0) + std::max(borders.bottom, 0);
    const int w = std::clamp(width, 1, std::max(area.width - frame_w, 1));
    const int h = std::clamp(height, 1, std::max(area.height - frame_h, 1));
    // In an area 1000 wide starting at 0, a width of 780 with side borders of 10 gives (1000 - 780
    // - 20) / 2 + 10 = 110.
    const int x = area.x + std::max((area.width - w - frame_w) / 2, 0) + std::max(borders.left, 0);
    const int y = area.y + std::max((area.height - h - frame_h) / 2, 0) + std::max(borders.top, 0);
    return ScreenArea{x, y, w, h};
}

}  // namespace bw::platform
