// The raster work of the pen: one round dab raises a stroke's coverage under it, and a batch
// of dabs composites each pixel that rose once, from the stroke's snapshot. Used only by
// ink_paint.cpp; the arithmetic here is what live drawing and replay share bit for bit.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

#include "core/base/numeric.h"
#include "core/model/document.h"
#include "core/render/dab_walk.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace bw::ink {

// Paper-like grain of the pencil, fixed to the stroke's own pixel grid so that it repeats
// identically on replay wherever the layer lies on the page: 0.7 + 0.3 × (h mod 256) / 255.
struct GrainTable {
    float g[256];
    GrainTable() {
        for (int i = 0; i < 256; ++i) g[i] = 0.7f + 0.3f * static_cast<float>(i) / 255.0f;
    }
};
const GrainTable kGrain;

inline float pencil_grain(int64_t x, int64_t y) {
    uint32_t h = (static_cast<uint32_t>(x) * 0x9E3779B1u) ^ (static_cast<uint32_t>(y) * 0x85EBCA6Bu);
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return kGrain.g[h & 255u];
}

#if defined(__SSE2__)
// The low 32 bits of each lane's product, as SSE2 has no such multiply.
inline __m128i mul_lo32(__m128i a, __m128i b) {
    const __m128i even = _mm_mul_epu32(a, b);
    const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
    return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                              _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}

// pencil_grain of (x, y) .. (x + 3, y), the hash four lanes at a time.
inline __m128 pencil_grain4(int64_t x, int64_t y) {
    const __m128i xs = _mm_add_epi32(_mm_set1_epi32(static_cast<int32_t>(x)), _mm_setr_epi32(0, 1, 2, 3));
    __m128i h = _mm_xor_si128(mul_lo32(xs, _mm_set1_epi32(static_cast<int32_t>(0x9E3779B1u))),
                              _mm_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(y) * 0x85EBCA6Bu)));
    h = _mm_xor_si128(h, _mm_srli_epi32(h, 15));
    h = mul_lo32(h, _mm_set1_epi32(0x2C1B3C6D));
    h = _mm_and_si128(_mm_xor_si128(h, _mm_srli_epi32(h, 12)), _mm_set1_epi32(255));
    alignas(16) uint32_t i[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(i), h);
    return _mm_setr_ps(kGrain.g[i[0]], kGrain.g[i[1]], kGrain.g[i[2]], kGrain.g[i[3]]);
}
#endif

// a / 255 for every byte, as float division gives it.
struct ByteFractions {
    float f[256];
    ByteFractions() {
        for (int i = 0; i < 256; ++i) f[i] = static_cast<float>(i) / 255.0f;
    }
};
const ByteFractions kByteFraction;

// The stroke colour over a snapshot pixel with alpha a_s, in straight alpha.
inline void composite(const uint8_t* under, const Rgba& color, float a_s, uint8_t* out) {
    // Over a transparent pixel, or at full strength, the general formula gives the stroke's
    // own colour bytes exactly: (c × a_s) / a_s is within 1e-4 of c.
    if (under[3] == 0 || a_s >= 1.0f) {
        if (!(a_s > 0.0f)) {
            out[0] = out[1] = out[2] = out[3] = 0;
            return;
        }
        out[0] = color[0];
        out[1] = color[1];
        out[2] = color[2];
        out[3] = round_to_byte(a_s * 255.0f);
        return;
    }
    const float a_d = kByteFraction.f[under[3]];
    const float a_o = (1.0f - a_s) * a_d + a_s;
    if (!(a_o > 0.0f)) {
        out[0] = out[1] = out[2] = out[3] = 0;
        return;
    }
    for (int ch = 0; ch < 3; ++ch) {
        const float below = static_cast<float>(under[ch]) * a_d * (1.0f - a_s);
        out[ch] = round_to_byte((below + static_cast<float>(color[ch]) * a_s) / a_o);
    }
    out[3] = round_to_byte(a_o * 255.0f);
}

// Floats of coverage kept beyond the last pixel, so that four-pixel steps may read and write
// back lanes past the end of a row without a check.
constexpr size_t kCoveragePad = 4;

// Where a stroke paints: `width` × `height` pixels of a target (rows `target_stride` bytes
// apart), the stroke's coverage there (`width` floats a row) and its snapshot of them.
struct PaintArea {
    uint8_t* target = nullptr;
    size_t target_stride = 0;
    const uint8_t* snapshot = nullptr;
    size_t snapshot_stride = 0;
    float* coverage = nullptr;
    size_t coverage_len = 0;  // floats readable from `coverage`, padding included
    uint32_t width = 0, height = 0;
};


// One batch of dabs: their coverage is raised dab by dab, and each pixel that rose is
// composited once when the batch ends. That equals compositing after every dab, because a
// pixel's colour depends only on its snapshot and its final coverage; a pixel whose
// coverage does not rise keeps the bytes its last composite wrote. While a batch is open a
// pixel that rose holds its coverage negated, so that it is listed once.
class DabBatch {
public:
    // A live batch reports the rectangle of its dabs and leaves the final coverage behind
    // for the next batch of the stroke. A replay batch covers a whole stroke: it needs no
    // rectangle, paints over the target in place (a pixel is read and written only once, when
    // the batch ends, so the target is still its own snapshot until then) and leaves the
    // coverage all zero again for the next stroke.
    enum class Kind { Live, Replay };
    DabBatch(const StrokeState& s, const PaintArea& area, int64_t ox, int64_t oy, const SelectionMask* mask,
             Kind kind = Kind::Live)
        : s_(s), area_(area), ox_(ox), oy_(oy), mask_(mask), pending_(scratch()), live_(kind == Kind::Live) {
        pending_.count = 0;
    }
    ~DabBatch() { finish(); }

    std::optional<DirtyRect> rect() const { return rect_; }

    void dab(PointF pt, float radius, float strength) {
        if (!std::isfinite(pt.x) || !std::isfinite(pt.y)) return;
#if defined(__SSE2__)
        if (!live_ && small_dab(pt, radius)) {
            // Without a rectangle to report, the dab's square is not needed at all.
            if (area_.width == 0 || area_.height == 0) return;
            if (s_.pen == PenKind::Pencil)
                raise_small<true>(pt, radius, strength, 0, area_.width - 1, 0, area_.height - 1);
            else
                raise_small<false>(pt, radius, strength, 0, area_.width - 1, 0, area_.height - 1);
            return;
        }
#endif
        uint32_t c0, c1, r0, r1;
        if (!dab_span(pt.x - radius - 1.0f, pt.x + radius + 1.0f, ox_, area_.width, c0, c1)) return;
        if (!dab_span(pt.y - radius - 1.0f, pt.y + radius + 1.0f, oy_, area_.height, r0, r1)) return;
        if (!live_) {
        } else if (!rect_) {
            rect_ = DirtyRect{c0, r0, c1 + 1, r1 + 1};
        } else {
            rect_->x0 = std::min(rect_->x0, c0);
            rect_->y0 = std::min(rect_->y0, r0);
            rect_->x1 = std::max(rect_->x1, c1 + 1);
            rect_->y1 = std::max(rect_->y1, r1 + 1);
        }
        if (s_.pen == PenKind::Pencil)
            raise<true>(pt, radius, strength, c0, c1, r0, r1);
        else
            raise<false>(pt, radius, strength, c0, c1, r0, r1);
    }

    // Composites every pixel that rose and closes the batch.
    void finish() {
        const float alpha = static_cast<float>(s_.color[3]);
        if (pending_.count == 0) return;
        for (size_t i = 0; i < pending_.count; ++i) {
            // The target may be a large image that the stroke has not touched yet: ask for
            // its pixels a little ahead.
            if (i + kPrefetchAhead < pending_.count) {
                const uint64_t ahead = pending_.items[i + kPrefetchAhead];
                __builtin_prefetch(area_.target + size_t(ahead >> 32) * area_.target_stride +
                                       size_t(ahead & 0xffffffffu) * 4,
                                   1);
            }
            const uint64_t e = pending_.items[i];
            const size_t row = size_t(e >> 32), col = size_t(e & 0xffffffffu);
            float& cov = area_.coverage[row * area_.width + col];
            const float v = -cov;
            cov = live_ ? v : 0.0f;
            const float a_s = clamp01(v * alpha / 255.0f);
            composite(area_.snapshot + row * area_.snapshot_stride + col * 4, s_.color, a_s,
                      area_.target + row * area_.target_stride + col * 4);
        }
        pending_.count = 0;
    }

private:
    // The pixels that rose in the open batch; grown before each dab so that listing a pixel
    // needs no check.
    struct Pending {
        std::unique_ptr<uint64_t[]> items;
        size_t count = 0, capacity = 0;
        void reserve_more(size_t more) {
            if (count + more <= capacity) return;
            const size_t cap = std::max(capacity * 2, count + more + 1024);
            auto grown = std::make_unique<uint64_t[]>(cap);
            std::copy(items.get(), items.get() + count, grown.get());
            items = std::move(grown);
            capacity = cap;
        }
    };

    static Pending& scratch() {
        thread_local Pending list;
        return list;
    }

    // Lists a pixel that rose for the first time in this batch.
    __attribute__((always_inline)) void rose(uint32_t row, uint32_t col) {
        pending_.items[pending_.count++] = uint64_t(row) << 32 | col;
    }

    // Raises one pixel's coverage to v.
    void visit(float* cov, uint32_t row, uint32_t col, float v) {
        const float held = cov[col];
        if (!(v > std::fabs(held))) return;
        if (!(held < 0.0f)) rose(row, col);
        cov[col] = -v;
    }

    // Columns from..to of one row; kCore: all of them lie where c = 1.
    template <bool kGrain, bool kCore>
    void span_scalar(uint32_t row, int64_t from, int64_t to, PointF pt, float dy2, float radius, float strength) {
        float* cov = area_.coverage + size_t(row) * area_.width;
        const int64_t Y = int64_t(row) + oy_;
        for (int64_t col = from; col <= to; ++col) {
            const int64_t X = col + ox_;
            float c = 1.0f;
            if constexpr (!kCore) {
                const float dx = (static_cast<float>(X) + 0.5f) - pt.x;
                const float d = std::sqrt(dx * dx + dy2);
                c = clamp01(radius - d + 0.5f);
                if (!(c > 0.0f)) continue;
            }
            if (mask_ && mask_->at(X + s_.mask_origin_x, Y + s_.mask_origin_y) == 0) continue;
            float v = c * strength;
            if constexpr (kGrain) v = v * pencil_grain(X, Y);
            visit(cov, row, uint32_t(col), v);
        }
    }

#if defined(__SSE2__)
    // The same arithmetic four pixels at a time: every lane rounds exactly as the scalar
    // code does (IEEE single precision, no fused operations). Needs column positions below
    // 2^24, where float holds them exactly, no selection mask, and room in the coverage
    // buffer for whole steps of four.
    template <bool kGrain, bool kCore>
    void span_vector(uint32_t row, int64_t from, int64_t to, PointF pt, float dy2, float radius, float strength) {
        const __m128 vpx = _mm_set1_ps(pt.x), vdy2 = _mm_set1_ps(dy2), vr = _mm_set1_ps(radius);
        const __m128 half = _mm_set1_ps(0.5f), zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
        const __m128 four = _mm_set1_ps(4.0f), vs = _mm_set1_ps(strength);
        // Pixel centres X + 0.5 of the four lanes; adding 4 stays exact below 2^24.
        __m128 xs = _mm_add_ps(_mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(int32_t(from + ox_)),
                                                             _mm_setr_epi32(0, 1, 2, 3))),
                               half);
        for (int64_t col = from; col <= to; col += 4, xs = _mm_add_ps(xs, four)) {
            const int n = int(std::min<int64_t>(4, to - col + 1));
            __m128 v = vs;
            if constexpr (!kCore) {
                const __m128 dx = _mm_sub_ps(xs, vpx);
                const __m128 d = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), vdy2));
                // clamp01; a lane with c = 0 cannot rise below.
                const __m128 c = _mm_min_ps(_mm_max_ps(_mm_add_ps(_mm_sub_ps(vr, d), half), zero), one);
                v = _mm_mul_ps(c, vs);
            }
            raise_lanes<kGrain>(row, col, v, lane_mask(n));
        }
    }

    // A whole small dab (at most a few vectors a row) without per-row range work.
    template <bool kGrain>
    void raise_small(PointF pt, float radius, float strength, uint32_t c0, uint32_t c1, uint32_t r0, uint32_t r1) {
        const float reach_limit = radius + 0.5f + slack_for(pt, radius + 0.5f);
        const __m128 vpx = _mm_set1_ps(pt.x), vr = _mm_set1_ps(radius);
        const __m128 half = _mm_set1_ps(0.5f), zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
        const __m128 four = _mm_set1_ps(4.0f), vs = _mm_set1_ps(strength);
        // Pixel centres farther than the limit on either axis are farther than the reach.
        const int64_t ca = std::max<int64_t>(ceil_sat<int64_t>(pt.x - reach_limit - 0.5f) - ox_, c0);
        const int64_t cb = std::min<int64_t>(floor_sat<int64_t>(pt.x + reach_limit - 0.5f) - ox_, c1);
        const int64_t ra = std::max<int64_t>(ceil_sat<int64_t>(pt.y - reach_limit - 0.5f) - oy_, r0);
        const int64_t rb = std::min<int64_t>(floor_sat<int64_t>(pt.y + reach_limit - 0.5f) - oy_, r1);
        if (ca > cb || ra > rb) return;
        pending_.reserve_more(size_t(cb - ca + 1) * size_t(rb - ra + 1));
        if (!live_) {
            // A replayed stroke composites its pixels only when it ends, and the target may be
            // a large image the stroke meets for the first time: ask for those lines now.
            for (int64_t r = ra; r <= rb; ++r) {
                const uint8_t* line = area_.target + size_t(r) * area_.target_stride;
                __builtin_prefetch(line + size_t(ca) * 4, 1);
                __builtin_prefetch(line + size_t(cb) * 4, 1);
            }
        }
        const int64_t count = cb - ca + 1, rows = rb - ra + 1;
        const int steps = int((count + 3) / 4);
        // Whole four-pixel steps must stay within the buffer; a dab touching its very end
        // without room for them is done pixel by pixel.
        if (size_t(rb) * area_.width + size_t(ca) + size_t(steps) * 4 > area_.coverage_len || rows > kSmallRows ||
            steps > kSmallSteps) {
            float fy = static_cast<float>(ra + oy_) + 0.5f;
            for (int64_t rw = ra; rw <= rb; ++rw, fy += 1.0f)
                span_scalar<kGrain, false>(uint32_t(rw), ca, cb, pt, (fy - pt.y) * (fy - pt.y), radius, strength);
            return;
        }
        // First every lane's paint strength, free of branches so that the square roots
        // overlap; then the coverage updates.
        __m128 vals[kSmallRows][kSmallSteps];
        const __m128 xs0 = _mm_add_ps(
            _mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(int32_t(ca + ox_)), _mm_setr_epi32(0, 1, 2, 3))), half);
        // Row centres Y + 0.5, stepped exactly (below 2^24).
        float fy = static_cast<float>(ra + oy_) + 0.5f;
        for (int r = 0; r < rows; ++r, fy += 1.0f) {
            const float dy = fy - pt.y;
            const __m128 vdy2 = _mm_set1_ps(dy * dy);
            __m128 xs = xs0;
            for (int k = 0; k < steps; ++k, xs = _mm_add_ps(xs, four)) {
                const __m128 dx = _mm_sub_ps(xs, vpx);
                const __m128 d = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), vdy2));
                const __m128 c = _mm_min_ps(_mm_max_ps(_mm_add_ps(_mm_sub_ps(vr, d), half), zero), one);
                vals[r][k] = _mm_mul_ps(c, vs);
            }
        }
        const __m128 tail = lane_mask(int(count - int64_t(steps - 1) * 4)), all = lane_mask(4);
        for (int r = 0; r < rows; ++r) {
            const uint32_t row = uint32_t(ra + r);
            for (int k = 0; k < steps; ++k)
                raise_lanes<kGrain>(row, ca + int64_t(k) * 4, vals[r][k], k == steps - 1 ? tail : all);
        }
    }

    // Raises the coverage of four pixels of a row, those set in `lanes`, to v (times the
    // pencil grain) where v is higher, and lists those that rose first in this batch.
    template <bool kGrain>
    __attribute__((always_inline)) void raise_lanes(uint32_t row, int64_t col, __m128 v, __m128 lanes) {
        if constexpr (kGrain) v = _mm_mul_ps(v, pencil_grain4(col + ox_, int64_t(row) + oy_));
        const __m128 sign = _mm_castsi128_ps(_mm_set1_epi32(int32_t(0x80000000u)));
        float* p = area_.coverage + size_t(row) * area_.width + size_t(col);
        const __m128 held = _mm_loadu_ps(p);
        const __m128 rise = _mm_and_ps(_mm_cmpgt_ps(v, _mm_andnot_ps(sign, held)), lanes);
        const int rbits = _mm_movemask_ps(rise);
        if (!rbits) return;
        _mm_storeu_ps(p, _mm_or_ps(_mm_and_ps(rise, _mm_xor_ps(v, sign)), _mm_andnot_ps(rise, held)));
        for (int fresh = _mm_movemask_ps(_mm_cmpge_ps(held, _mm_setzero_ps())) & rbits; fresh; fresh &= fresh - 1)
            rose(row, uint32_t(col + __builtin_ctz(unsigned(fresh))));
    }

    static __m128 lane_mask(int n) {
        alignas(16) static const int32_t masks[5][4] = {
            {0, 0, 0, 0}, {-1, 0, 0, 0}, {-1, -1, 0, 0}, {-1, -1, -1, 0}, {-1, -1, -1, -1}};
        return _mm_load_ps(reinterpret_cast<const float*>(masks[n]));
    }
#endif

    template <bool kGrain, bool kCore>
    void span(bool vector, uint32_t row, int64_t from, int64_t to, PointF pt, float dy2, float radius,
              float strength) {
        if (from > to) return;
#if defined(__SSE2__)
        // Lanes past `to` are read and written back unchanged; they must lie in the buffer.
        if (vector && size_t(row) * area_.width + size_t(from) + size_t((to - from + 4) & ~int64_t(3)) <=
                          area_.coverage_len)
            return span_vector<kGrain, kCore>(row, from, to, pt, dy2, radius, strength);
#else
        (void)vector;
#endif
        span_scalar<kGrain, kCore>(row, from, to, pt, dy2, radius, strength);
    }

    // Far above the float rounding of a pixel's distance to `pt` and of the ranges worked out
    // from it.
    static float slack_for(PointF pt, float reach) {
        return 0.001f + reach * 1e-5f + (std::fabs(pt.x) + std::fabs(pt.y)) * 9.5367431640625e-07f;
    }
    // Positions where float holds every pixel column exactly and lanes can be used.
    static bool windowed(PointF pt, float reach) {
        return std::fabs(pt.x) < 1048576.0f && std::fabs(pt.y) < 1048576.0f && reach < 65536.0f;
    }
    // The largest dab done as one block of lanes: radius under 6 spans at most 14 rows and
    // 14 columns (four steps of four).
    static constexpr int kSmallRows = 16, kSmallSteps = 4;
    static constexpr size_t kPrefetchAhead = 32;
    bool small_dab(PointF pt, float radius) const {
        return mask_ == nullptr && radius < 6.0f && windowed(pt, radius + 0.5f);
    }

    template <bool kGrain>
    void raise(PointF pt, float radius, float strength, uint32_t c0, uint32_t c1, uint32_t r0, uint32_t r1) {
        // Only pixel centres with d < radius + 0.5 get paint, and those with d <= radius − 0.5
        // get all of it (c = 1). Each row works out both column ranges with a slack far above
        // the float rounding of d, looks at the outer range only, and computes d only
        // outside the inner one. Far from the origin, or for huge dabs, every pixel of the
        // square is computed.
        const float reach = radius + 0.5f, core = radius - 0.5f;
        const bool windowed = DabBatch::windowed(pt, reach);
        const bool vector = windowed && mask_ == nullptr;
        const float slack = slack_for(pt, reach);
        const float inner = core - slack;
#if defined(__SSE2__)
        if (small_dab(pt, radius)) return raise_small<kGrain>(pt, radius, strength, c0, c1, r0, r1);
#endif
        pending_.reserve_more(size_t(c1 - c0 + 1) * (r1 - r0 + 1));
        for (uint32_t row = r0; row <= r1; ++row) {
            const float dy = (static_cast<float>(int64_t(row) + oy_) + 0.5f) - pt.y;
            const float dy2 = dy * dy;
            if (!windowed) {
                span<kGrain, false>(false, row, c0, c1, pt, dy2, radius, strength);
                continue;
            }
            if (std::fabs(dy) > reach + slack) continue;
            const float rest = reach * reach - dy2;
            const float half = (rest > 0.0f ? std::sqrt(rest) : 0.0f) + slack;
            const int64_t a = std::max<int64_t>(ceil_sat<int64_t>(pt.x - half - 0.5f) - ox_, c0);
            const int64_t b = std::min<int64_t>(floor_sat<int64_t>(pt.x + half - 0.5f) - ox_, c1);
            if (a > b) continue;
            int64_t ia = b + 1, ib = b;  // where c = 1; empty unless found below
            if (inner > 0.0f && std::fabs(dy) < inner) {
                const float in_half = std::sqrt(inner * inner - dy2) - slack;
                if (in_half > 0.0f) {
                    ia = std::max<int64_t>(ceil_sat<int64_t>(pt.x - in_half - 0.5f) - ox_, a);
                    ib = std::min<int64_t>(floor_sat<int64_t>(pt.x + in_half - 0.5f) - ox_, b);
                    if (ia > ib) ia = b + 1, ib = b;
                }
            }
            span<kGrain, false>(vector, row, a, ia - 1, pt, dy2, radius, strength);
            span<kGrain, true>(vector, row, ia, ib, pt, dy2, radius, strength);
            span<kGrain, false>(vector, row, ib + 1, b, pt, dy2, radius, strength);
        }
    }

    const StrokeState& s_;
    PaintArea area_;
    int64_t ox_, oy_;
    const SelectionMask* mask_;
    Pending& pending_;
    bool live_;
    std::optional<DirtyRect> rect_;
};

}  // namespace bw::ink
