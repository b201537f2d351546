/*
 * Projects each pixel centre onto the drag line, remaps that position for the midpoint and
 * interpolates all four channels in straight alpha. The projection's column terms are computed
 * once and then only read, so bands of rows can be filled independently. A selection scales the
 * alpha last.
 */
#include "core/render/drag_gradient.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/base/numeric.h"
#include "core/base/thread_pool.h"

namespace bw {

float gradient_blend_position(float t, float mid_percent) {
    if (!std::isfinite(mid_percent)) return t;
    const float m = std::max(mid_percent / 100.0f, 0.0f);
    // Both branches give 0.5 at t = m. With m = 0.75, t = 1 reaches only 1 / 1.5 = 0.667; with m =
    // 0.25, t = 0 already starts at 0.5 / 1.5 = 0.333.
    if (m >= 0.5f) return t / (2.0f * std::min(m, 1.0f));
    return (1.0f + t - 2.0f * m) / (2.0f - 2.0f * m);
}

PixelBuffer render_drag_gradient(uint32_t width, uint32_t height, PointF start, PointF direction, Rgba c1, Rgba c2,
                                 float mid_percent, const SelectionMask* selection) {
    PixelBuffer out(width, height);
    if (out.empty()) return out;
    // The mask is indexed by page position, so one of another size is ignored and the picture
    // stays unclipped.
    if (selection && (selection->width != width || selection->height != height ||
                      selection->mask.size() != out.pixel_count()))
        selection = nullptr;
    const float dx = direction.x, dy = direction.y;
    const float len2 = dx * dx + dy * dy;
    float from[4], span[4];
    for (int ch = 0; ch < 4; ++ch) {
        from[ch] = c1[ch];
        span[ch] = static_cast<float>(c2[ch]) - static_cast<float>(c1[ch]);
    }
    // The projection is the sum of a column part and a row part.
    std::vector<float> across(width);
    for (uint32_t x = 0; x < width; ++x) across[x] = (static_cast<float>(x) + 0.5f - start.x) * dx;

    parallel_bands(height, 16, [&](size_t y0, size_t y1) {
        for (size_t y = y0; y < y1; ++y) {
            const float down = (static_cast<float>(y) + 0.5f - start.y) * dy;
            uint8_t* row = out.pixel(0, static_cast<uint32_t>(y));
            const uint8_t* mask = selection ? selection->mask.data() + y * width : nullptr;
            for (uint32_t x = 0; x < width; ++x) {
                const float t = len2 > 0.0f ? clamp01((across[x] + down) / len2) : 0.0f;
                const float u = gradient_blend_position(t, mid_percent);
                uint8_t* p = row + size_t{x} * 4;
                for (int ch = 0; ch < 4; ++ch) p[ch] = round_to_byte(from[ch] + u * span[ch]);
                if (mask) p[3] = static_cast<uint8_t>(uint32_t{p[3]} * mask[x] / 255u);
            }
        }
    });
    return out;
}

}  // namespace bw
