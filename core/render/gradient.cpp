#include "core/render/gradient.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/base/thread_pool.h"

namespace bw {

namespace {

// Rounds a value of 0..255 half away from zero without a library call: the fraction of a
// float below 2^23 is exact, so the test against one half is exact too.
inline uint8_t round_byte(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= 255.0f) return 255;
    const int whole = static_cast<int>(v);
    return static_cast<uint8_t>(v - static_cast<float>(whole) >= 0.5f ? whole + 1 : whole);
}

}  // namespace

PixelBuffer render_gradient(uint32_t width, uint32_t height, Rgba c1, Rgba c2, float angle, float midpoint) {
    if (width == 0 || height == 0) return PixelBuffer(width, height);
    PixelBuffer out(width, height);
    const float rad = angle * 0.017453292f;
    const float s = std::sin(rad), c = std::cos(rad);
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    const float L = std::fmax(std::fabs(c) * H + std::fabs(s) * W, 0.001f);

    // The midpoint's formula is chosen once for the whole image.
    const bool finite = std::isfinite(midpoint);
    const float m = std::fmax(midpoint, 0.0f);
    const bool shift = finite && m < 0.5f;
    const float k = finite ? 2 * std::fmin(m, 1.0f) : 1.0f;

    float from[4], span[4];
    for (int ch = 0; ch < 4; ++ch) {
        from[ch] = c1[ch];
        span[ch] = static_cast<float>(c2[ch]) - static_cast<float>(c1[ch]);
    }
    // Per column, the x part of the projection; per row, the y part.
    std::vector<float> across(width);
    for (uint32_t j = 0; j < width; ++j) across[j] = (static_cast<float>(j) + 0.5f - W / 2) * s;

    parallel_bands(height, 16, [&](size_t i0, size_t i1) {
        for (size_t i = i0; i < i1; ++i) {
            const float down = (static_cast<float>(i) + 0.5f - H / 2) * c;
            uint8_t* row = out.pixel(0, static_cast<uint32_t>(i));
            for (uint32_t j = 0; j < width; ++j) {
                float t = (down - across[j]) / L + 0.5f;
                t = std::clamp(t, 0.0f, 1.0f);
                const float tp = shift ? (t + 1 - 2 * m) / (2 - 2 * m) : t / k;
                uint8_t* p = row + static_cast<size_t>(j) * 4;
                for (int ch = 0; ch < 4; ++ch) p[ch] = round_byte(from[ch] + tp * span[ch]);
            }
        }
    });
    return out;
}

}  // namespace bw
