#include "core/render/dab_walk.h"

#include <algorithm>
#include <cmath>

#include "core/base/numeric.h"

namespace bw {
namespace {

// Narrows [lo, hi] (in t) to where a + d × t lies within [min, max].
void clip_axis(double a, double d, double min, double max, double& lo, double& hi) {
    if (d == 0) {
        if (a < min || a > max) hi = lo - 1;
        return;
    }
    double t0 = (min - a) / d, t1 = (max - a) / d;
    if (t0 > t1) std::swap(t0, t1);
    lo = std::max(lo, t0);
    hi = std::min(hi, t1);
}

}  // namespace

DabWalk walk_segment(PointF from, PointF to, float step, float reach, int64_t ox, int64_t oy, uint32_t width,
                     uint32_t height) {
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    DabWalk w;
    w.n = std::clamp<int64_t>(ceil_sat<int64_t>(len / step), 1, kMaxSegmentDabs);
    w.first = 1;
    w.last = w.n;
    if (!std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(to.x) || !std::isfinite(to.y)) {
        // Every dab then lands on a non-finite position, which paints nothing.
        w.last = 0;
        return w;
    }
    if (!std::isfinite(reach)) return w;
    // Float rounding of the dab positions stays far below this slack.
    const double slack = 4.0 + (std::fabs(double(from.x)) + std::fabs(double(to.x)) + std::fabs(double(from.y)) +
                                std::fabs(double(to.y))) * 1e-6;
    const double r = double(reach) + slack;
    double lo = 0, hi = 1;
    clip_axis(from.x, double(to.x) - double(from.x), double(ox) - r, double(ox) + double(width) + r, lo, hi);
    clip_axis(from.y, double(to.y) - double(from.y), double(oy) - r, double(oy) + double(height) + r, lo, hi);
    if (lo > hi) {
        w.last = 0;
        return w;
    }
    const double n = double(w.n);
    w.first = std::max<int64_t>(1, floor_sat<int64_t>(lo * n) - 2);
    w.last = std::min<int64_t>(w.n, ceil_sat<int64_t>(hi * n) + 2);
    return w;
}

}  // namespace bw
