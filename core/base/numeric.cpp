#include "core/base/numeric.h"

namespace bw {

void unpremultiply_rgba(uint8_t* rgba, size_t pixel_count) {
    for (size_t i = 0; i < pixel_count; ++i, rgba += 4) {
        const uint8_t a = rgba[3];
        if (a == 255) continue;
        rgba[0] = unpremultiply_channel(rgba[0], a);
        rgba[1] = unpremultiply_channel(rgba[1], a);
        rgba[2] = unpremultiply_channel(rgba[2], a);
    }
}

void premultiply_rgba_floor(uint8_t* rgba, size_t pixel_count) {
    for (size_t i = 0; i < pixel_count; ++i, rgba += 4) {
        const uint8_t a = rgba[3];
        if (a == 255) continue;
        rgba[0] = premultiply_floor(rgba[0], a);
        rgba[1] = premultiply_floor(rgba[1], a);
        rgba[2] = premultiply_floor(rgba[2], a);
    }
}

}  // namespace bw
