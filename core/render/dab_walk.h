// Where the dabs of one segment fall: n evenly spaced dabs at i / n, i = 1..n, and the
// indexes among them that can reach a target image. Shared by the pens and the eraser, so
// that live painting and replay place their dabs identically.
#pragma once

#include <cstdint>

#include "core/base/numeric.h"
#include "core/model/objects.h"

namespace bw {

// Longest run of dabs in one segment. 2^24 keeps i / n exact in float; only a segment of
// millions of pixels (never drawn on a page, possible in a damaged file) reaches it.
inline constexpr int64_t kMaxSegmentDabs = int64_t{1} << 24;

struct DabWalk {
    int64_t n = 1;      // dabs in the segment
    int64_t first = 1;  // the dabs first..last may touch the target; none when first > last
    int64_t last = 1;
};

// n = max(ceil(L / step), 1) for the segment from → to, and the dabs within `reach` pixels
// of the target (width × height, stroke point (x, y) on pixel x − ox, y − oy). Dabs left
// out would paint nothing, so walking first..last paints exactly what 1..n paints.
DabWalk walk_segment(PointF from, PointF to, float step, float reach, int64_t ox, int64_t oy, uint32_t width,
                     uint32_t height);

// Dab i of the walk: from + (to − from) × i / n, in float.
inline float dab_t(const DabWalk& w, int64_t i) { return static_cast<float>(i) / static_cast<float>(w.n); }
inline PointF dab_at(PointF from, PointF to, float t) {
    return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
}

// Pixel columns (or rows) first..last, inclusive, that a dab spanning lo..hi in stroke
// coordinates covers: floor(lo) − off to ceil(hi) − off, clamped to 0..size − 1. False when
// none is left. Runs for every dab, hence inline.
inline bool dab_span(float lo, float hi, int64_t off, uint32_t size, uint32_t& first, uint32_t& last) {
    if (size == 0) return false;
    const int64_t flo = floor_sat<int64_t>(lo), chi = ceil_sat<int64_t>(hi);
    int64_t a, b;
    // A saturated floor minus a large offset must not wrap around.
    if (__builtin_sub_overflow(flo, off, &a)) a = off > 0 ? INT64_MIN : INT64_MAX;
    if (__builtin_sub_overflow(chi, off, &b)) b = off > 0 ? INT64_MIN : INT64_MAX;
    if (a < 0) a = 0;
    if (b > int64_t(size) - 1) b = int64_t(size) - 1;
    if (a > b) return false;
    first = static_cast<uint32_t>(a);
    last = static_cast<uint32_t>(b);
    return true;
}

}  // namespace bw
