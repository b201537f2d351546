// The active selection as a page-sized mask with its outline and bounds.
// Building, combining and growing masks is left to core/render.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/base/numeric.h"

namespace bw {

struct OutlineSegment {
    float x0, y0, x1, y1;  // whole pixel corners; every segment is one pixel long
    bool operator==(const OutlineSegment&) const = default;
};

struct SelectionMask {
    std::vector<uint8_t> mask;  // width × height bytes; 0 unselected, 255 selected
    uint32_t width = 0, height = 0;
    std::vector<OutlineSegment> outline;
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bounds of the selected pixels, x1/y1 exclusive

    // The byte at a page position, 0 outside the mask.
    uint8_t at(int64_t x, int64_t y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return mask[static_cast<size_t>(y) * width + static_cast<size_t>(x)];
    }
};

// True when the byte under the page point (x, y) — the pixel at their floor — is at least
// 128; false for a point that is not finite.
inline bool mask_contains(const SelectionMask& s, float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    return s.at(floor_sat<int64_t>(x), floor_sat<int64_t>(y)) >= 128;
}

}  // namespace bw
