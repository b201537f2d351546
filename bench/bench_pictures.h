// Pictures for the benchmarks: layers painted with soft round brush strokes over part of
// the page (the rest transparent), as a user's painting layers look. Deterministic per seed.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include "core/base/pixel_buffer.h"

namespace bw::bench {

// Drags soft round dabs over a transparent page along wandering paths, each stroke with one colour
// and radius. One generator seeded with `seed` feeds every random choice, so adding, dropping or
// reordering a draw changes the rest of the picture.
inline PixelBuffer painted_layer(uint32_t w, uint32_t h, unsigned seed, int strokes = 250) {
    PixelBuffer b(w, h);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    for (int s = 0; s < strokes; ++s) {
        const uint8_t col[3] = {static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng())};
        const float r = 4.0f + 28.0f * u(rng);
        float x = u(rng) * static_cast<float>(w), y = u(rng) * static_cast<float>(h);
        float dir = u(rng) * 6.2831853f;
        for (int d = 0; d < 160; ++d) {
            dir += (u(rng) - 0.5f) * 0.4f;
            x += std::cos(dir) * r * 0.5f;
            y += std::sin(dir) * r * 0.5f;
            // Clips the dab to the page; a stroke that wanders off it gets an empty range and
            // paints nothing.
            const int x0 = std::max(0, static_cast<int>(x - r)), x1 = std::min(static_cast<int>(w), static_cast<int>(x + r) + 1);
            const int y0 = std::max(0, static_cast<int>(y - r)), y1 = std::min(static_cast<int>(h), static_cast<int>(y + r) + 1);
            for (int py = y0; py < y1; ++py) {
                for (int px = x0; px < x1; ++px) {
                    const float dx = static_cast<float>(px) - x, dy = static_cast<float>(py) - y;
                    const float t = 1.0f - std::sqrt(dx * dx + dy * dy) / r;
                    if (t <= 0) continue;
                    // Opaque out to half the radius, then fading to the rim: with r = 20, distance
                    // 15 gives t = 0.25 and a = 127.
                    const uint32_t a = static_cast<uint32_t>(std::min(1.0f, t * 2.0f) * 255.0f);
                    uint8_t* p = b.pixel(static_cast<uint32_t>(px), static_cast<uint32_t>(py));
                    // Alpha keeps the larger value and never adds up, so overlapping dabs stay
                    // soft-edged: 100 over 200 mixes in 100/255 of the colour and leaves 200.
                    if (a <= p[3]) {
                        for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>((p[c] * (255 - a) + col[c] * a) / 255);
                    } else {
                        for (int c = 0; c < 3; ++c) p[c] = col[c];
                        p[3] = static_cast<uint8_t>(a);
                    }
                }
            }
        }
    }
    return b;
}

}  // namespace bw::bench
