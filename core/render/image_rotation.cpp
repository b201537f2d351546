#include "core/render/image_rotation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/base/numeric.h"
#include "core/base/thread_pool.h"
#include "core/render/pixel_turns.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace bw {

float normalize_angle(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0) a += 360.0f;
    if (a > 359.99f || a < 0.01f) a = 0;
    return a;
}

namespace {

using V4 = float __attribute__((vector_size(16)));

// One tap premultiplied: (R × A / 255, G × A / 255, B × A / 255, A).
inline V4 tap(const uint8_t* p) {
    const V4 v{static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]), static_cast<float>(p[3])};
    const float k = v[3] * (1.0f / 255.0f);
    return v * V4{k, k, k, 1.0f};
}

#ifdef __SSE2__
// Two neighbouring taps at once, with the byte-to-float steps in vector registers.
inline void tap_pair(const uint8_t* p, V4& left, V4& right) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i words = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
    const __m128 l = _mm_cvtepi32_ps(_mm_unpacklo_epi16(words, zero));
    const __m128 r = _mm_cvtepi32_ps(_mm_unpackhi_epi16(words, zero));
    const __m128 one = _mm_set1_ps(1.0f);
    // {a/255, a/255, a/255, 1}: alpha broadcast, then its last lane replaced by 1.
    const auto factor = [&](__m128 v) {
        // × (1/255) rather than ÷ 255: at most one unit in the last place apart, and a division
        // in this chain would stall every pixel.
        const __m128 k = _mm_mul_ps(_mm_shuffle_ps(v, v, 0xFF), _mm_set1_ps(1.0f / 255.0f));
        return _mm_shuffle_ps(k, _mm_unpacklo_ps(k, one), _MM_SHUFFLE(1, 0, 1, 0));
    };
    left = static_cast<V4>(_mm_mul_ps(l, factor(l)));
    right = static_cast<V4>(_mm_mul_ps(r, factor(r)));
}
#else
inline void tap_pair(const uint8_t* p, V4& left, V4& right) {
    left = tap(p);
    right = tap(p + 4);
}
#endif

inline int32_t floor_int(float v) {
    const int32_t i = static_cast<int32_t>(v);
    return v < static_cast<float>(i) ? i - 1 : i;
}

// Straight bytes rounded half away from zero and clamped.
inline void store(V4 v, uint8_t* d) {
#ifdef __SSE2__
    const __m128 c = _mm_min_ps(_mm_max_ps(static_cast<__m128>(v), _mm_setzero_ps()), _mm_set1_ps(255.0f));
    // The whole part, plus one where the fraction is at least one half (exact below 2^23).
    const __m128i whole = _mm_cvttps_epi32(c);
    const __m128 frac = _mm_sub_ps(c, _mm_cvtepi32_ps(whole));
    const __m128i i = _mm_sub_epi32(whole, _mm_castps_si128(_mm_cmpge_ps(frac, _mm_set1_ps(0.5f))));
    const __m128i b = _mm_packus_epi16(_mm_packs_epi32(i, i), _mm_setzero_si128());
    const int32_t word = _mm_cvtsi128_si32(b);
    std::memcpy(d, &word, 4);
#else
    for (int k = 0; k < 4; ++k) d[k] = round_to_byte(v[k]);
#endif
}

// What one output row needs to know of the rotation, held by value so that the inner loop
// keeps it in registers (stores through byte pointers would otherwise force reloads).
struct Rotation {
    const uint8_t* src;
    int64_t sw, sh;
    float c, s, W, H, half_ow, half_oh;
};

// The sample point of output pixel (x, y) in input coordinates, split into the top-left tap
// (m, n) and the fractions (fx, fy). Written out once so that the batched form below
// performs the very same float operations per lane.
inline void sample_point(const Rotation& r, float dy, uint32_t x, int32_t& m, int32_t& n, float& fx, float& fy) {
    const float dx = static_cast<float>(x) + 0.5f - r.half_ow;
    const float sx = r.c * dx + r.s * dy + r.W / 2 - 0.5f;
    const float sy = r.c * dy - r.s * dx + r.H / 2 - 0.5f;
    m = floor_int(sx);
    n = floor_int(sy);
    fx = sx - static_cast<float>(m);
    fy = sy - static_cast<float>(n);
}

// One output pixel from its sample point.
inline void rotate_pixel(const Rotation& r, int32_t m, int32_t n, float fx, float fy, uint8_t* out) {
    const size_t stride = static_cast<size_t>(r.sw) * 4;
    V4 t00, t10, t01, t11;
    if (m >= 0 && n >= 0 && m + 1 < r.sw && n + 1 < r.sh) {
        const uint8_t* p = r.src + static_cast<size_t>(n) * stride + static_cast<size_t>(m) * 4;
        tap_pair(p, t00, t10);
        tap_pair(p + stride, t01, t11);
    } else {
        // At the edge a tap outside the input counts as transparent.
        const auto at = [&](int64_t x, int64_t y) {
            if (x < 0 || y < 0 || x >= r.sw || y >= r.sh) return V4{0, 0, 0, 0};
            return tap(r.src + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4);
        };
        t00 = at(m, n);
        t10 = at(m + 1, n);
        t01 = at(m, n + 1);
        t11 = at(m + 1, n + 1);
    }
    const V4 v = (t00 * (1 - fx) + t10 * fx) * (1 - fy) + (t01 * (1 - fx) + t11 * fx) * fy;
    const float alpha = v[3];
    if (!(alpha > 0.0f)) return;  // α / 255 ≤ 0: stays transparent
    // Back to straight alpha: colour ÷ (α / 255); alpha stays α.
    const float k = 255.0f / alpha;
    store(v * V4{k, k, k, 1.0f}, out);
}

// Samples output row y from column x0 to x1 (exclusive) into `row`.
void rotate_row(const Rotation r, uint32_t y, uint32_t x0, uint32_t x1, uint8_t* __restrict row) {
    const float dy = static_cast<float>(y) + 0.5f - r.half_oh;
#ifdef __SSE2__
    // Sample points four at a time, then the pixels one by one: the point arithmetic is the
    // longer part of each pixel's dependency chain, and it vectorises where the taps do not.
    constexpr uint32_t kBatch = 64;
    alignas(16) int32_t M[kBatch], N[kBatch];
    alignas(16) float FX[kBatch], FY[kBatch];
    const __m128 c = _mm_set1_ps(r.c), s = _mm_set1_ps(r.s), half = _mm_set1_ps(0.5f);
    const __m128 half_ow = _mm_set1_ps(r.half_ow), sdy = _mm_set1_ps(r.s * dy), cdy = _mm_set1_ps(r.c * dy);
    const __m128 half_w = _mm_set1_ps(r.W / 2), half_h = _mm_set1_ps(r.H / 2);
    const auto floor4 = [](__m128 v, __m128i& i) {
        const __m128i t = _mm_cvttps_epi32(v);
        // Truncation rounded a negative value up: step back one (the mask is −1 there).
        i = _mm_add_epi32(t, _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(t), v)));
        return _mm_sub_ps(v, _mm_cvtepi32_ps(i));
    };
    for (uint32_t base = x0; base < x1; base += kBatch) {
        const uint32_t count = std::min(kBatch, x1 - base);
        for (uint32_t i = 0; i < count; i += 4) {
            const __m128i xs = _mm_add_epi32(_mm_set1_epi32(static_cast<int32_t>(base + i)), _mm_setr_epi32(0, 1, 2, 3));
            const __m128 dx = _mm_sub_ps(_mm_add_ps(_mm_cvtepi32_ps(xs), half), half_ow);
            const __m128 sx = _mm_sub_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(c, dx), sdy), half_w), half);
            const __m128 sy = _mm_sub_ps(_mm_add_ps(_mm_sub_ps(cdy, _mm_mul_ps(s, dx)), half_h), half);
            __m128i m, n;
            _mm_store_ps(FX + i, floor4(sx, m));
            _mm_store_ps(FY + i, floor4(sy, n));
            _mm_store_si128(reinterpret_cast<__m128i*>(M + i), m);
            _mm_store_si128(reinterpret_cast<__m128i*>(N + i), n);
        }
        for (uint32_t i = 0; i < count; ++i) rotate_pixel(r, M[i], N[i], FX[i], FY[i], row + static_cast<size_t>(base + i) * 4);
    }
#else
    for (uint32_t x = x0; x < x1; ++x) {
        int32_t m, n;
        float fx, fy;
        sample_point(r, dy, x, m, n, fx, fy);
        rotate_pixel(r, m, n, fx, fy, row + static_cast<size_t>(x) * 4);
    }
#endif
}

PixelBuffer rotate_bilinear(const PixelBuffer& src, float theta) {
    const float rad = theta * 0.017453292f;
    const float c = std::cos(rad), s = std::sin(rad);
    const float W = static_cast<float>(src.width), H = static_cast<float>(src.height);
    const uint32_t ow = std::max<uint32_t>(1, sat_cast<uint32_t>(std::ceil(std::fabs(c) * W + std::fabs(s) * H)));
    const uint32_t oh = std::max<uint32_t>(1, sat_cast<uint32_t>(std::ceil(std::fabs(s) * W + std::fabs(c) * H)));
    PixelBuffer out(ow, oh);
    if (src.empty() || !src.valid()) return out;
    const Rotation rot{src.data.data(), src.width, src.height, c, s, W, H, static_cast<float>(ow) / 2,
                       static_cast<float>(oh) / 2};

    // Columns of output row y whose sample can touch the input (−1 < sx < W, −1 < sy < H),
    // from the two linear conditions, widened by a pixel against rounding.
    const auto span = [&](uint32_t y, uint32_t& x0, uint32_t& x1) {
        const double dy = static_cast<double>(y) + 0.5 - rot.half_oh;
        double lo = 0, hi = ow;
        const auto limit = [&](double k, double base, double min, double max) {
            // min < base + k·dx < max, dx = x + 0.5 − ow/2
            if (std::fabs(k) < 1e-12) {
                if (!(base > min && base < max)) hi = lo - 1;
                return;
            }
            double a = (min - base) / k, b = (max - base) / k;
            if (a > b) std::swap(a, b);
            lo = std::max(lo, a + rot.half_ow - 0.5 - 1);
            hi = std::min(hi, b + rot.half_ow - 0.5 + 2);
        };
        limit(c, s * dy + (W / 2 - 0.5), -1.0, W);
        limit(-s, c * dy + (H / 2 - 0.5), -1.0, H);
        x0 = x1 = 0;
        if (!(lo < hi)) return;
        x0 = static_cast<uint32_t>(std::max(0.0, std::floor(lo)));
        x1 = static_cast<uint32_t>(std::min<double>(ow, std::ceil(hi)));
    };

    // The output is walked in tiles: along one output row the samples cross the input on a
    // slant, reaching a new input row every pixel or two, so a tile keeps the input it reads
    // in cache where whole rows would not.
    constexpr uint32_t kTileRows = 32, kTileCols = 64;
    parallel_for((oh + kTileRows - 1) / kTileRows, [&](size_t band) {
        const uint32_t y0 = static_cast<uint32_t>(band) * kTileRows, y1 = std::min(oh, y0 + kTileRows);
        uint32_t from[kTileRows], to[kTileRows];
        uint32_t left = ow, right = 0;
        for (uint32_t y = y0; y < y1; ++y) {
            span(y, from[y - y0], to[y - y0]);
            if (from[y - y0] < to[y - y0]) {
                left = std::min(left, from[y - y0]);
                right = std::max(right, to[y - y0]);
            }
        }
        for (uint32_t tx = left; tx < right; tx += kTileCols) {
            for (uint32_t y = y0; y < y1; ++y) {
                const uint32_t x0 = std::max(tx, from[y - y0]), x1 = std::min(tx + kTileCols, to[y - y0]);
                if (x0 < x1) rotate_row(rot, y, x0, x1, out.pixel(0, y));
            }
        }
    });
    return out;
}

}  // namespace

PixelBuffer rotate_image(const PixelBuffer& image, float degrees) {
    const float theta = normalize_angle(degrees);
    if (std::fabs(theta - 90) < 0.01f) return turn_quarters(image, 1);
    if (std::fabs(theta - 180) < 0.01f) return turn_quarters(image, 2);
    if (std::fabs(theta - 270) < 0.01f) return turn_quarters(image, 3);
    if (theta == 0 || theta != theta) return image;
    return rotate_bilinear(image, theta);
}

}  // namespace bw
