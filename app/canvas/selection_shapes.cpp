/*
 * Turns drag points into row-by-row masks of one byte per pixel, 0 or 255. The mask functions
 * start from an all-zero page and return it as it is when a coordinate is not finite. The
 * rectangle and the ellipse use page_span to cut their bounds to the page and then test each pixel
 * centre there. The lasso instead finds where its edges cross each row's centre line and fills
 * between pairs of crossings.
 */
#include "app/canvas/selection_shapes.h"

#include <algorithm>
#include <cmath>

#include "core/base/numeric.h"

namespace bw {
namespace {

// The rows or columns [first, last) of the page that a span from `lo` to `hi` can touch.
void page_span(double lo, double hi, uint32_t size, int64_t& first, int64_t& last) {
    // Rounds outwards, as the callers test centres exactly afterwards: 2.3 to 5.1 gives first 2
    // and last 7. The lower limit of -1 makes a span wholly before the page end at 0, so the loop
    // over it is empty.
    first = std::clamp<int64_t>(sat_cast<int64_t>(std::floor(lo)), 0, size);
    last = std::clamp<int64_t>(sat_cast<int64_t>(std::ceil(hi)), -1, int64_t{size} - 1) + 1;
}

}  // namespace

RectF selection_drag_rect(PointF s, PointF c, bool shift) {
    if (shift) {
        const float m = std::max(std::abs(c.x - s.x), std::abs(c.y - s.y));
        // The side keeps the drag's direction on each axis: from (10, 10) to (4, 13) the larger
        // side is 6 and the corner becomes (4, 16). An axis without movement grows to the positive
        // side.
        c = {c.x >= s.x ? s.x + m : s.x - m, c.y >= s.y ? s.y + m : s.y - m};
    }
    return RectF{std::min(s.x, c.x), std::min(s.y, c.y), std::max(s.x, c.x), std::max(s.y, c.y)};
}

SelectionEllipse selection_drag_ellipse(PointF s, PointF c, bool shift) {
    float rx = std::abs(c.x - s.x), ry = std::abs(c.y - s.y);
    if (shift) rx = ry = std::max(rx, ry);
    return SelectionEllipse{s, rx, ry};
}

std::vector<uint8_t> rect_selection_mask(uint32_t width, uint32_t height, const RectF& r, float radius) {
    std::vector<uint8_t> mask(size_t{width} * height, 0);
    if (!std::isfinite(r.left) || !std::isfinite(r.top) || !std::isfinite(r.right) || !std::isfinite(r.bottom))
        return mask;
    // Half the shorter side is the limit: a 10 by 4 rectangle with radius 5 gets 2, so the corner
    // circles never overlap.
    const double rad = std::min({std::max<double>(finite_or(radius, 0.0f), 0.0), (double{r.right} - r.left) / 2,
                                 (double{r.bottom} - r.top) / 2});
    // The rectangle inset by the radius: a pixel past it is in a corner zone and must lie
    // within the radius of the inset corner.
    const double il = r.left + rad, ir = r.right - rad, it = r.top + rad, ib = r.bottom - rad;
    int64_t y0, y1, x0, x1;
    page_span(r.top, r.bottom, height, y0, y1);
    page_span(r.left, r.right, width, x0, x1);
    for (int64_t y = y0; y < y1; ++y) {
        const double cy = y + 0.5;
        if (cy < r.top || cy > r.bottom) continue;
        // Zero between the inset edges. Along a straight side only one of ex and ey is above zero,
        // and it is at most the radius, so only corner zones lose pixels. With radius 0 both are 0
        // and the corners stay square.
        const double ey = std::max({it - cy, cy - ib, 0.0});
        uint8_t* row = mask.data() + static_cast<size_t>(y) * width;
        for (int64_t x = x0; x < x1; ++x) {
            const double cx = x + 0.5;
            if (cx < r.left || cx > r.right) continue;
            const double ex = std::max({il - cx, cx - ir, 0.0});
            if (ex * ex + ey * ey <= rad * rad) row[x] = 255;
        }
    }
    return mask;
}

std::vector<uint8_t> ellipse_selection_mask(uint32_t width, uint32_t height, const SelectionEllipse& e) {
    std::vector<uint8_t> mask(size_t{width} * height, 0);
    // Written as a negated comparison so that a NaN radius is turned away along with zero and
    // negative ones, before the divisions below.
    if (!(e.rx > 0) || !(e.ry > 0) || !std::isfinite(e.rx) || !std::isfinite(e.ry) || !std::isfinite(e.centre.x) ||
        !std::isfinite(e.centre.y))
        return mask;
    int64_t y0, y1, x0, x1;
    page_span(double{e.centre.y} - e.ry, double{e.centre.y} + e.ry, height, y0, y1);
    page_span(double{e.centre.x} - e.rx, double{e.centre.x} + e.rx, width, x0, x1);
    for (int64_t y = y0; y < y1; ++y) {
        const double dy = (y + 0.5 - e.centre.y) / e.ry;
        uint8_t* row = mask.data() + static_cast<size_t>(y) * width;
        for (int64_t x = x0; x < x1; ++x) {
            const double dx = (x + 0.5 - e.centre.x) / e.rx;
            if (dx * dx + dy * dy <= 1.0) row[x] = 255;
        }
    }
    return mask;
}

std::vector<uint8_t> lasso_selection_mask(uint32_t width, uint32_t height, std::span<const PointF> pts) {
    std::vector<uint8_t> mask(size_t{width} * height, 0);
    if (pts.empty() || width == 0) return mask;
    float lo = pts[0].y, hi = pts[0].y;
    for (const PointF& p : pts) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return mask;
        lo = std::min(lo, p.y);
        hi = std::max(hi, p.y);
    }
    const int64_t y0 = std::clamp<int64_t>(sat_cast<int64_t>(std::floor(lo)), 0, height);
    const int64_t y1 = std::clamp<int64_t>(sat_cast<int64_t>(std::ceil(hi)), 0, height);
    std::vector<double> xs;
    for (int64_t y = y0; y < y1; ++y) {
        const double line = y + 0.5;
        xs.clear();
        for (size_t i = 0; i < pts.size(); ++i) {
            const PointF a = pts[i], b = pts[(i + 1) % pts.size()];  // the last point joins the first
            // An edge counts only when its ends lie on different sides, a point on the line being
            // taken as below it. A corner on the line is thus not counted twice where the outline
            // passes through, level edges drop out, the division below never meets zero, and a
            // closed outline gives an even number of crossings.
            if ((a.y >= line) == (b.y >= line)) continue;
            xs.push_back(a.x + (line - a.y) * (double{b.x} - a.x) / (double{b.y} - a.y));
        }
        std::sort(xs.begin(), xs.end());
        uint8_t* row = mask.data() + static_cast<size_t>(y) * width;
        // Even-odd filling: inside lies between crossings 0 and 1, then 2 and 3, which needs them
        // sorted.
        for (size_t k = 0; k + 1 < xs.size(); k += 2) {
            // Two crossings at one place hold no area (a lasso drawn along a line).
            if (!(xs[k + 1] > xs[k])) continue;
            // Both ends are inclusive and chosen by pixel centre: crossings at 2.3 and 5.5 fill
            // columns 2 (centre 2.5) to 5 (centre 5.5).
            const int64_t first = std::max<int64_t>(sat_cast<int64_t>(std::ceil(xs[k] - 0.5)), 0);
            const int64_t last = std::min<int64_t>(sat_cast<int64_t>(std::floor(xs[k + 1] - 0.5)), int64_t{width} - 1);
            for (int64_t x = first; x <= last; ++x) row[x] = 255;
        }
    }
    return mask;
}

}  // namespace bw
