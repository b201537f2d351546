/*
 * Converts packed pixels to RGBA8 by reducing each colour mask to a shift and a maximum once, then
 * applying these to the pixels row by row. The layout checks come first, so a false result means
 * nothing was written. The rows are shared out in pieces to parallel_for; each piece writes rows
 * of its own and only reads the source and the channels, so the pieces need no lock. Little-endian
 * 32-bit pixels with the usual masks take a plain byte shuffle instead.
 */
#include "app/platform/pixel_masks.h"

#include <bit>
#include <cstddef>

#include "core/base/thread_pool.h"

namespace bw::platform {

namespace {

struct Channel {
    uint32_t shift = 0;
    uint32_t max = 0;  // largest value after the shift
};

// The mask must not be 0, or the shift would be 32 and undefined; masks_to_rgba turns such layouts
// away first. For 0x07e0 the shift is 5 and max is 63.
Channel channel_of(uint32_t mask) {
    Channel c;
    c.shift = static_cast<uint32_t>(std::countr_zero(mask));
    c.max = mask >> c.shift;
    return c;
}

uint8_t widen(uint32_t pixel, const Channel& c) {
    const uint32_t v = (pixel >> c.shift) & c.max;
    // With max 31, the value 16 becomes (16 * 255 + 15) / 31 = 132.
    if (c.max == 255) return static_cast<uint8_t>(v);
    // Round to nearest so that the largest value is 255 and 0 stays 0.
    return static_cast<uint8_t>((v * 255u + c.max / 2) / c.max);
}

uint32_t read_pixel(const uint8_t* p, uint32_t bytes, bool msb_first) {
    uint32_t v = 0;
    if (msb_first) {
        for (uint32_t i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    } else {
        for (uint32_t i = bytes; i-- > 0;) v = (v << 8) | p[i];
    }
    return v;
}

// Rows per parallel piece: large enough that a piece is worth a thread hand-off.
constexpr uint32_t kRowsPerPiece = 64;

}  // namespace

bool masks_to_rgba(const uint8_t* src, const PixelLayout& layout, uint32_t width, uint32_t height, uint8_t* dst) {
    const uint32_t bpp = layout.bits_per_pixel;
    if (bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
    if (!layout.red_mask || !layout.green_mask || !layout.blue_mask) return false;
    const uint32_t bytes = bpp / 8;
    // The product is taken in 64 bits, so a huge width cannot wrap and pass.
    if (layout.bytes_per_line < static_cast<uint64_t>(width) * bytes) return false;
    const Channel r = channel_of(layout.red_mask), g = channel_of(layout.green_mask),
                  b = channel_of(layout.blue_mask);
    const bool bgrx = bytes == 4 && !layout.msb_first && layout.red_mask == 0xff0000 &&
                      layout.green_mask == 0x00ff00 && layout.blue_mask == 0x0000ff;
    // Rounds up: 130 rows make 3 pieces, the last with rows 128 and 129.
    const size_t pieces = (height + kRowsPerPiece - 1) / kRowsPerPiece;
    parallel_for(pieces, [&](size_t piece) {
        const uint32_t y0 = static_cast<uint32_t>(piece) * kRowsPerPiece;
        const uint32_t y1 = y0 + kRowsPerPiece < height ? y0 + kRowsPerPiece : height;
        for (uint32_t y = y0; y < y1; ++y) {
            const uint8_t* s = src + static_cast<size_t>(y) * layout.bytes_per_line;
            uint8_t* d = dst + static_cast<size_t>(y) * width * 4;
            if (bgrx) {
                // The common server layout; its fourth byte is undefined padding.
                for (uint32_t x = 0; x < width; ++x, s += 4, d += 4) {
                    d[0] = s[2];
                    d[1] = s[1];
                    d[2] = s[0];
                    d[3] = 255;
                }
                continue;
            }
            for (uint32_t x = 0; x < width; ++x, s += bytes, d += 4) {
                const uint32_t v = read_pixel(s, bytes, layout.msb_first);
                d[0] = widen(v, r);
                d[1] = widen(v, g);
                d[2] = widen(v, b);
                d[3] = 255;
            }
        }
    });
    return true;
}

}  // namespace bw::platform
