/*
 * Converts whole RGBA8 buffers in place between straight and premultiplied alpha, leaving the
 * alpha byte as it is.
 */
#include "core/base/numeric.h"

#include <vector>

namespace bw {

namespace {

// unpremultiply_channel for every (alpha, byte) pair: the double division costs far more
// than a lookup when whole pictures are converted.
const uint8_t* unpremultiply_table() {
    // Built once, on the first call; later calls share it read-only.
    static const std::vector<uint8_t> table = [] {
        std::vector<uint8_t> t(256 * 256);
        for (int a = 0; a < 256; ++a)
            for (int c = 0; c < 256; ++c)
                t[a * 256 + c] = unpremultiply_channel(static_cast<uint8_t>(c), static_cast<uint8_t>(a));
        return t;
    }();
    return table.data();
}

}  // namespace

void unpremultiply_rgba(uint8_t* rgba, size_t pixel_count) {
    const uint8_t* table = unpremultiply_table();
    for (size_t i = 0; i < pixel_count; ++i, rgba += 4) {
        const uint8_t a = rgba[3];
        if (a == 255) continue;
        // Each alpha has its own row of 256 entries: alpha 100 and byte 20 read entry 25620, which
        // holds 51.
        const uint8_t* row = table + a * 256;
        rgba[0] = row[rgba[0]];
        rgba[1] = row[rgba[1]];
        rgba[2] = row[rgba[2]];
    }
}

void premultiply_rgba_floor(uint8_t* rgba, size_t pixel_count) {
    for (size_t i = 0; i < pixel_count; ++i, rgba += 4) {
        const uint8_t a = rgba[3];
        // The formula returns the byte unchanged at 255, so skipping only saves work. At alpha 0
        // the colour becomes 0 and can't be recovered.
        if (a == 255) continue;
        rgba[0] = premultiply_floor(rgba[0], a);
        rgba[1] = premultiply_floor(rgba[1], a);
        rgba[2] = premultiply_floor(rgba[2], a);
    }
}

}  // namespace bw
