/*
 * Projects each pixel centre onto the gradient direction, divides by the image's extent along it
 * to get a position from 0 to 1, bends that by the midpoint and interpolates the four channels.
 * The column part of the projection is tabulated once; the row bands only read that table and
 * write their own rows. Within a row the vector loop takes groups of four and the scalar loop
 * finishes, so a change to the formula or rounding must be made in both.
 */
#include "core/render/gradient.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/base/numeric.h"
#include "core/base/thread_pool.h"

#ifdef __SSE2__
#include <xmmintrin.h>
#include <emmintrin.h>
#endif

namespace bw {

PixelBuffer render_gradient(uint32_t width, uint32_t height, Rgba c1, Rgba c2, float angle, float midpoint) {
    if (width == 0 || height == 0) return PixelBuffer(width, height);
    PixelBuffer out(width, height);
    const float rad = angle * 0.017453292f;
    const float s = std::sin(rad), c = std::cos(rad);
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    // The image's extent along the direction: at 0° it is H, so with H = 4 the rows sit at 0.125,
    // 0.375, 0.625 and 0.875; pixel centres never land exactly on 0 or 1.
    const float L = std::fmax(std::fabs(c) * H + std::fabs(s) * W, 0.001f);

    // The midpoint's formula is chosen once for the whole image.
    const bool finite = std::isfinite(midpoint);
    const float m = std::fmax(midpoint, 0.0f);
    // Both formulas give 0.5 at t = m: for m = 0.25, (0.25 + 0.5) / 1.5; for m = 0.75, 0.75 / 1.5.
    // A midpoint that is not finite falls back to k = 1, the plain linear blend. Where k is the
    // divisor it lies in 1..2, so it cannot be zero.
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
            uint32_t j = 0;
#ifdef __SSE2__
            // Four pixels at a time, lane by lane the same float operations as below.
            const __m128 downv = _mm_set1_ps(down), Lv = _mm_set1_ps(L), half = _mm_set1_ps(0.5f);
            const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
            const __m128 two_m = _mm_set1_ps(2 * m), squeeze = _mm_set1_ps(2 - 2 * m), kv = _mm_set1_ps(k);
            for (; j + 4 <= width; j += 4) {
                __m128 t = _mm_add_ps(_mm_div_ps(_mm_sub_ps(downv, _mm_loadu_ps(across.data() + j)), Lv), half);
                t = _mm_min_ps(_mm_max_ps(t, zero), one);
                const __m128 tp = shift ? _mm_div_ps(_mm_sub_ps(_mm_add_ps(t, one), two_m), squeeze) : _mm_div_ps(t, kv);
                __m128 ch[4];
                for (int q = 0; q < 4; ++q) ch[q] = _mm_add_ps(_mm_set1_ps(from[q]), _mm_mul_ps(tp, _mm_set1_ps(span[q])));
                _MM_TRANSPOSE4_PS(ch[0], ch[1], ch[2], ch[3]);  // now one pixel per register
                __m128i px[4];
                for (int q = 0; q < 4; ++q) {
                    const __m128 v = _mm_min_ps(_mm_max_ps(ch[q], zero), _mm_set1_ps(255.0f));
                    // Half away from zero: the whole part, plus one where the fraction is ≥ 0.5.
                    const __m128i whole = _mm_cvttps_epi32(v);
                    const __m128 frac = _mm_sub_ps(v, _mm_cvtepi32_ps(whole));
                    // The comparison mask is −1 where true, so subtracting it adds one: 127.5
                    // gives 127 − (−1) = 128.
                    px[q] = _mm_sub_epi32(whole, _mm_castps_si128(_mm_cmpge_ps(frac, half)));
                }
                const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(px[0], px[1]), _mm_packs_epi32(px[2], px[3]));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(row + static_cast<size_t>(j) * 4), packed);
            }
#endif
            // Takes the last width % 4 pixels, or the whole row without SSE2.
            for (; j < width; ++j) {
                float t = (down - across[j]) / L + 0.5f;
                t = std::clamp(t, 0.0f, 1.0f);
                const float tp = shift ? (t + 1 - 2 * m) / (2 - 2 * m) : t / k;
                uint8_t* p = row + static_cast<size_t>(j) * 4;
                for (int ch = 0; ch < 4; ++ch) p[ch] = round_to_byte(from[ch] + tp * span[ch]);
            }
        }
    });
    return out;
}

}  // namespace bw
