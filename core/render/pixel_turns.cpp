/*
 * Turns images by quarter steps and mirrors them, copying whole four-byte pixels into a new
 * buffer, so no colour is resampled. turn_quarters reduces the count and picks the routine. The
 * work is split across threads without locks, because each source pixel has its own target pixel.
 */
#include "core/render/pixel_turns.h"

#include <algorithm>
#include <cstring>

#include "core/base/thread_pool.h"

namespace bw {

namespace {

// Copies in square tiles so that both the rows read and the rows written stay in cache.
constexpr uint32_t kTile = 64;

// The result's sides are swapped, and an empty or invalid source gives back the new buffer
// unfilled.
PixelBuffer turn_quarter(const PixelBuffer& src, bool clockwise) {
    const uint32_t w = src.width, h = src.height;
    PixelBuffer out(h, w);
    if (src.empty() || !src.valid()) return out;
    const uint8_t* s = src.data.data();
    uint8_t* d = out.data.data();
    const uint32_t tiles_y = (h + kTile - 1) / kTile;
    parallel_for(tiles_y, [&](size_t ty) {
        const uint32_t y0 = static_cast<uint32_t>(ty) * kTile, y1 = std::min(h, y0 + kTile);
        for (uint32_t x0 = 0; x0 < w; x0 += kTile) {
            const uint32_t x1 = std::min(w, x0 + kTile);
            for (uint32_t y = y0; y < y1; ++y) {
                for (uint32_t x = x0; x < x1; ++x) {
                    // Clockwise (x, y) → (h − 1 − y, x); counter-clockwise (x, y) → (y, w − 1 − x).
                    const size_t nx = clockwise ? h - 1 - y : y;
                    // For an image 3 wide and 2 high, pixel (0, 0) goes to (1, 0) clockwise and to
                    // (0, 2) counter-clockwise.
                    const size_t ny = clockwise ? x : w - 1 - x;
                    // Target rows are h pixels long, since the old height is the new width.
                    std::memcpy(d + (ny * h + nx) * 4, s + (static_cast<size_t>(y) * w + x) * 4, 4);
                }
            }
        }
    });
    return out;
}

// Reversing the pixel order turns the image by 180°: in a 3 × 2 image, index 0 at (0, 0) lands on
// index 5 at (2, 1).
PixelBuffer half_turn(const PixelBuffer& src) {
    PixelBuffer out(src.width, src.height);
    const size_t n = src.pixel_count();
    if (!src.valid()) return out;
    const uint8_t* s = src.data.data();
    uint8_t* d = out.data.data();
    parallel_bands(n, 1 << 16, [&](size_t i0, size_t i1) {
        for (size_t i = i0; i < i1; ++i) std::memcpy(d + (n - 1 - i) * 4, s + i * 4, 4);
    });
    return out;
}

}  // namespace

PixelBuffer turn_quarters(const PixelBuffer& image, int quarters) {
    // The remainder of a negative number is negative in C++, so 4 is added: -1 becomes 3, one turn
    // counter-clockwise.
    switch (((quarters % 4) + 4) % 4) {
        case 1: return turn_quarter(image, true);
        case 2: return half_turn(image);
        case 3: return turn_quarter(image, false);
        default: return image;
    }
}

PixelBuffer flip_pixels(const PixelBuffer& image, bool horizontal) {
    const uint32_t w = image.width, h = image.height;
    PixelBuffer out(w, h);
    if (image.empty() || !image.valid()) return out;
    parallel_bands(h, 64, [&](size_t y0, size_t y1) {
        for (size_t y = y0; y < y1; ++y) {
            if (horizontal) {
                const uint8_t* s = image.pixel(0, static_cast<uint32_t>(y));
                uint8_t* d = out.pixel(0, static_cast<uint32_t>(y));
                for (uint32_t x = 0; x < w; ++x) std::memcpy(d + static_cast<size_t>(w - 1 - x) * 4, s + x * 4, 4);
            } else {
                // A top-bottom mirror keeps each row's order, so whole rows are copied, with row 0
                // taken from row h - 1.
                std::memcpy(out.pixel(0, static_cast<uint32_t>(y)), image.pixel(0, h - 1 - static_cast<uint32_t>(y)),
                            static_cast<size_t>(w) * 4);
            }
        }
    });
    return out;
}

}  // namespace bw
