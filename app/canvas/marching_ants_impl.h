// The dash templates of marching_ants.h.
#pragma once

#include <algorithm>
#include <cmath>

namespace bw {

namespace ants_detail {

// `k` is a whole number but may be negative, before the phase: -1 is odd and -2 even, so the
// colours keep alternating across zero.
inline bool even(float k) { return std::fmod(std::abs(k), 2.0f) == 0; }

// The part [t0, t1] (fractions of the piece from p to q) inside `clip`; false when none.
inline bool clip_piece(PointF p, PointF q, const ScreenRect& clip, float& t0, float& t1) {
    t0 = 0, t1 = 1;
    const float d[2] = {q.x - p.x, q.y - p.y};
    const float lo[2] = {clip.min.x - p.x, clip.min.y - p.y}, hi[2] = {clip.max.x - p.x, clip.max.y - p.y};
    for (int axis = 0; axis < 2; ++axis) {
        // A piece that does not move along this axis is either wholly within the clip's range or
        // wholly out of it, and dividing by its zero length is avoided.
        if (d[axis] == 0) {
            if (lo[axis] > 0 || hi[axis] < 0) return false;
            continue;
        }
        float a = lo[axis] / d[axis], b = hi[axis] / d[axis];
        if (a > b) std::swap(a, b);
        // Keeps the overlap of both axes' ranges: x from 0 to 10 against a clip of 2..6 gives
        // 0.2..0.6.
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
    }
    return t0 <= t1;
}

}  // namespace ants_detail

template <class Emit>
void axis_dashes(PointF a, PointF b, float phase, Emit&& emit) {
    const bool horizontal = std::abs(a.y - b.y) < 0.001f;
    float lo = horizontal ? a.x : a.y, hi = horizontal ? b.x : b.y;
    if (lo > hi) std::swap(lo, hi);
    const auto at = [&](float v) { return horizontal ? PointF{v, a.y} : PointF{a.x, v}; };
    // Starts at the dash that contains `lo`: with lo 5 and phase 6, k is -1, so 5..6 is white and
    // 6..10 black.
    float k = std::floor((lo - phase) / kAntDash);
    float pos = lo;
    while (pos < hi) {
        const float end = std::min(phase + kAntDash * (k + 1), hi);
        // Rounding can put the end at or before `pos`; then only `k` moves on and no empty dash is
        // emitted.
        if (end > pos) {
            emit(AntDash{at(pos), at(end), ants_detail::even(k)});
            pos = end;
        }
        k += 1;
    }
}

template <class Emit>
void polyline_dashes(std::span<const PointF> points, float phase, const ScreenRect& clip, Emit&& emit) {
    float walked = 0;  // length at the start of the piece
    for (size_t i = 1; i < points.size(); ++i) {
        const PointF p = points[i - 1], q = points[i];
        const float len = std::hypot(q.x - p.x, q.y - p.y);
        // The negated test also catches NaN, which would otherwise spread through `walked` to
        // every later piece.
        if (!(len > 0) || !std::isfinite(len)) continue;
        float t0, t1;
        if (ants_detail::clip_piece(p, q, clip, t0, t1)) {
            // Only the visible part is walked through dash by dash.
            const auto at = [&](float d) { return PointF{p.x + (q.x - p.x) * d / len, p.y + (q.y - p.y) * d / len}; };
            float from = t0 * len;
            const float stop = t1 * len;
            // Counts dashes from the polyline's start: with 10 walked and phase 0, k is 2 and that
            // black dash ends 2 points into the piece.
            float k = std::floor((walked + from - phase) / kAntDash);
            while (from < stop) {
                const float to = std::min((k + 1) * kAntDash + phase - walked, stop);
                if (to > from) {
                    emit(AntDash{at(from), at(to), ants_detail::even(k)});
                    from = to;
                }
                k += 1;
            }
        }
        // Added for clipped pieces too, so the pattern stays put when the clip changes.
        walked += len;
    }
}

}  // namespace bw
