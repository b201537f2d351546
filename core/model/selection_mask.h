// The active selection as a page-sized mask with its outline and bounds.
// Building, combining and growing masks is left to core/render.
#pragma once

#include <cstdint>
#include <vector>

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

}  // namespace bw
