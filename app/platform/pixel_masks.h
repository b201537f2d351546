// Turns the pixels of a server image (any depth the server uses, described by its
// colour masks) into opaque RGBA8. Kept apart from the display code so it runs headless.
#pragma once

#include <cstdint>

namespace bw::platform {

struct PixelLayout {
    uint32_t bits_per_pixel = 32;  // 8, 16, 24 or 32
    uint32_t bytes_per_line = 0;
    bool msb_first = false;  // byte order of a pixel's bytes
    uint32_t red_mask = 0xff0000, green_mask = 0x00ff00, blue_mask = 0x0000ff;
};

// Writes width × height RGBA pixels (alpha 255) to `dst`. Channels narrower than 8 bits are
// widened so that their largest value becomes 255. Returns false for a layout it cannot read
// (unknown pixel size, or no mask for a channel).
bool masks_to_rgba(const uint8_t* src, const PixelLayout& layout, uint32_t width, uint32_t height, uint8_t* dst);

}  // namespace bw::platform
