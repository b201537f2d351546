// Small pictures for codec and writer tests, and a pixel comparison that reports the first
// difference.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "core/base/pixel_buffer.h"

namespace bw::test {

// Gradients in red and green, a product pattern in blue, and alpha in columns of
// 0, 128, 255, 64 and 255 so that hidden, half and opaque pixels all occur.
inline PixelBuffer test_pattern(uint32_t w, uint32_t h, bool with_alpha = true) {
    PixelBuffer p(w, h);
    static constexpr uint8_t kAlpha[5] = {0, 128, 255, 64, 255};
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            uint8_t* q = p.pixel(x, y);
            q[0] = uint8_t(w > 1 ? x * 255 / (w - 1) : 0);
            q[1] = uint8_t(h > 1 ? y * 255 / (h - 1) : 0);
            q[2] = uint8_t((x * 7 + y * 13) & 255);
            q[3] = with_alpha ? kAlpha[x % 5] : 255;
        }
    return p;
}

// Same size; alpha within `tol`; colour within `tol` wherever alpha is not 0 (the colour of
// a hidden pixel is free), or everywhere with `hidden_colour`.
inline ::testing::AssertionResult same_pixels(const PixelBuffer& got, const PixelBuffer& want, int tol = 0,
                                             bool hidden_colour = false) {
    if (got.width != want.width || got.height != want.height)
        return ::testing::AssertionFailure() << "size " << got.width << "x" << got.height << ", want " << want.width
                                             << "x" << want.height;
    if (!got.valid() || !want.valid()) return ::testing::AssertionFailure() << "inconsistent buffer";
    for (uint32_t y = 0; y < got.height; ++y)
        for (uint32_t x = 0; x < got.width; ++x) {
            const uint8_t* a = got.pixel(x, y);
            const uint8_t* b = want.pixel(x, y);
            const int first = (b[3] == 0 && a[3] == 0 && !hidden_colour) ? 3 : 0;
            for (int c = first; c < 4; ++c)
                if (std::abs(int(a[c]) - int(b[c])) > tol)
                    return ::testing::AssertionFailure()
                           << "pixel (" << x << ", " << y << ") channel " << c << ": " << int(a[c]) << ", want "
                           << int(b[c]);
        }
    return ::testing::AssertionSuccess();
}

}  // namespace bw::test
