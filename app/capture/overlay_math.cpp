/*
 * Converts between panel points and image pixels for the capture windows, and places and samples
 * the loupe. Scales are image size over panel size, worked out in double, and results are limited
 * to the image before they are used as unsigned sizes. The functions keep no state, so they can be
 * called in any order.
 */
#include "app/capture/overlay_math.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/base/numeric.h"

namespace bw {

namespace {

constexpr float kLoupeWidth = 252, kLoupeHeight = 296, kLoupeGap = 24, kLoupeMargin = 4;
constexpr int kLoupeCells = 21;
constexpr float kMinDragPoints = 4;

// Negative distances become 0 before the unsigned cast, and anything past the image becomes
// `limit`. With v 110.4, origin 10 and scale 2, 200.8 rounds to 201.
uint32_t to_pixel(float v, float origin, float scale, uint32_t limit) {
    const double d = std::round(static_cast<double>(v - origin) * scale);
    return std::min(sat_cast<uint32_t>(std::max(d, 0.0)), limit);
}

}  // namespace

// At 2.5 seconds the digit is 3 and the size 110 + 60 × (2.5 - 2) = 140; at exactly 3.0 it is 3 at
// 170.
CountdownFace countdown_face(double remaining) {
    const uint32_t n = sat_cast<uint32_t>(std::ceil(remaining));
    return {n, static_cast<float>(110.0 + 60.0 * (remaining - (static_cast<double>(n) - 1.0)))};
}

// Ordering the corners first lets the drag run in any direction. A drag wholly beyond one edge
// collapses to zero size on that edge. `bounds` must have its edges in order, as std::clamp
// requires.
RectF drag_rectangle(PointF a, PointF b, const RectF& bounds) {
    RectF r{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    r.left = std::clamp(r.left, bounds.left, bounds.right);
    r.right = std::clamp(r.right, bounds.left, bounds.right);
    r.top = std::clamp(r.top, bounds.top, bounds.bottom);
    r.bottom = std::clamp(r.bottom, bounds.top, bounds.bottom);
    return r;
}

std::optional<AreaRect> drag_to_pixels(const RectF& panel, PointF start, PointF end, uint32_t W, uint32_t H) {
    // Written as a negated comparison so that a NaN size is refused too, before the divisions
    // below.
    if (!(panel.width() > 0) || !(panel.height() > 0)) return std::nullopt;
    const double sx = static_cast<double>(W) / panel.width();
    const uint32_t x0 = to_pixel(std::min(end.x, start.x), panel.left, sx, W);
    const uint32_t x1 = to_pixel(std::max(end.x, start.x), panel.left, sx, W);
    const uint32_t w = x1 - x0;
    // The limit is 4 points scaled to pixels: a 1920 pixel image on a 960 point panel needs 8
    // pixels, and exactly 8 passes. The edges are already cut to the image, so the part of a drag
    // outside it does not count.
    if (kMinDragPoints * sx > w) return std::nullopt;
    const double sy = static_cast<double>(H) / panel.height();
    const uint32_t y0 = to_pixel(std::min(end.y, start.y), panel.top, sy, H);
    const uint32_t y1 = to_pixel(std::max(end.y, start.y), panel.top, sy, H);
    const uint32_t h = y1 - y0;
    if (kMinDragPoints * sy > h) return std::nullopt;
    return AreaRect{x0, y0, w, h};
}

// The panel must have a non-zero size, because both sides are divided by it.
std::string selection_size_label(const RectF& s, const RectF& panel, uint32_t W, uint32_t H) {
    const long long w = std::llround(static_cast<double>(s.width()) * W / panel.width());
    const long long h = std::llround(static_cast<double>(s.height()) * H / panel.height());
    return std::to_string(w) + " × " + std::to_string(h);
}

std::optional<std::pair<uint32_t, uint32_t>> pixel_under(const RectF& panel, PointF p, uint32_t W, uint32_t H) {
    if (p.x < panel.left || p.y < panel.top || !(panel.width() > 0) || !(panel.height() > 0)) return std::nullopt;
    const uint32_t px = sat_cast<uint32_t>(std::floor(static_cast<double>(W) * (p.x - panel.left) / panel.width()));
    const uint32_t py = sat_cast<uint32_t>(std::floor(static_cast<double>(H) * (p.y - panel.top) / panel.height()));
    // Makes the right and bottom edges exclusive: with 100 pixels over 200 points, an offset of
    // 199.9 gives pixel 99, while 200 gives 100 and is refused.
    if (px >= W || py >= H) return std::nullopt;
    return std::pair{px, py};
}

PointF loupe_origin(const RectF& panel, PointF p) {
    float x = p.x + kLoupeGap;
    // Flips to the pointer's other side when the loupe would cross the edge: on a panel from 0 to
    // 1000 with the pointer at 800, 800 + 24 + 252 is too far, so x becomes 524.
    if (panel.right < p.x + kLoupeGap + kLoupeWidth) x = p.x - kLoupeGap - kLoupeWidth;
    // The inner max keeps the upper bound from falling below the lower one on a panel too narrow
    // for the loupe, which is then pinned at the left margin.
    x = std::clamp(x, panel.left + kLoupeMargin,
                   std::max(panel.right - (kLoupeWidth + kLoupeMargin), panel.left + kLoupeMargin));
    float y = p.y + kLoupeGap;
    if (panel.bottom < p.y + kLoupeGap + kLoupeHeight) y = p.y - kLoupeGap - kLoupeHeight;
    y = std::clamp(y, panel.top + kLoupeMargin,
                   std::max(panel.bottom - (kLoupeHeight + kLoupeMargin), panel.top + kLoupeMargin));
    return {x, y};
}

uint32_t loupe_cell_colour(const RgbaImage& image, uint32_t px, uint32_t py, int i, int j) {
    // Signed 64-bit, since cells left of or above the image go negative: px 0 with i 0 gives -10.
    // Cell 10 is the middle one and shows px itself.
    const int64_t x = int64_t{px} - kLoupeCells / 2 + i, y = int64_t{py} - kLoupeCells / 2 + j;
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return 20u | 20u << 8 | 20u << 16 | 255u << 24;
    const uint8_t* p = image.pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

RgbaImage crop_image(const RgbaImage& image, AreaRect r) {
    // The corner is limited first, so that the subtractions below cannot wrap. For an image 100
    // wide, x 90 and w 30 give a width of 10.
    const uint32_t x = std::min(r.x, image.width), y = std::min(r.y, image.height);
    const uint32_t w = std::min(r.w, image.width - x), h = std::min(r.h, image.height - y);
    RgbaImage out(w, h);
    for (uint32_t row = 0; row < h; ++row)
        std::memcpy(out.pixel(0, row), image.pixel(x, y + row), static_cast<size_t>(w) * 4);
    return out;
}

void make_opaque(RgbaImage& image) {
    uint8_t* p = image.data.data();
    const size_t n = image.data.size();
    for (size_t i = 3; i < n; i += 4) p[i] = 255;
}

}  // namespace bw
