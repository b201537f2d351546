#include "core/render/ink_paint.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/base/numeric.h"
#include "core/base/thread_pool.h"
#include "core/render/dab_batch.h"
#include "core/render/dab_walk.h"
#include "core/render/pixel_eraser.h"

namespace bw {

using ink::DabBatch;
using ink::kCoveragePad;
using ink::PaintArea;

namespace {

float half_size(const StrokeState& s) { return s.size * 0.5f; }

// Everything but the snapshot and the coverage.
void set_stroke_fields(StrokeState& s, const Stroke& stroke, int32_t mask_origin_x, int32_t mask_origin_y) {
    s.last_x = stroke.points.empty() ? 0.0f : stroke.points.front().x;
    s.last_y = stroke.points.empty() ? 0.0f : stroke.points.front().y;
    s.last_pressure = 1.0f;
    s.last_time = 0;
    s.speed = 0;
    s.mask_origin_x = mask_origin_x;
    s.mask_origin_y = mask_origin_y;
    s.at_x = stroke.at_x;
    s.at_y = stroke.at_y;
    s.color = stroke.color;
    s.size = stroke.size;
    s.pen = stroke.pen;
    s.vary = stroke.vary;
}

}  // namespace

StrokeState begin_stroke_state(const Stroke& stroke, const PixelBuffer& target, int32_t mask_origin_x,
                               int32_t mask_origin_y) {
    return begin_stroke_state(stroke, SharedPixels(target), mask_origin_x, mask_origin_y);
}

StrokeState begin_stroke_state(const Stroke& stroke, SharedPixels target, int32_t mask_origin_x,
                               int32_t mask_origin_y) {
    StrokeState s;
    s.coverage = ZeroedFloats(target->pixel_count() + kCoveragePad);
    s.snapshot = std::move(target);
    set_stroke_fields(s, stroke, mask_origin_x, mask_origin_y);
    return s;
}

DabShape pen_dab_shape(const StrokeState& s, float p) {
    const float o = half_size(s);
    if (!s.vary) return {o, 1.0f};
    switch (s.pen) {
        case PenKind::Pen: return {max_num(p * o, 0.5f), 1.0f};
        case PenKind::Marker: return {o, 1.0f};
        case PenKind::Pencil: return {o, (p - 0.35f) * 0.75f / 0.65f + 0.25f};
    }
    return {o, 1.0f};
}

namespace {

// The area of a live stroke: the whole target, with the state's snapshot and coverage.
std::optional<PaintArea> whole_target(StrokeState& s, PixelBuffer& target) {
    if (target.width != s.snapshot->width || target.height != s.snapshot->height || !target.valid() ||
        !s.snapshot->valid() || s.coverage.size() < target.pixel_count())
        return std::nullopt;
    PaintArea a;
    a.target = target.data.data();
    a.target_stride = size_t(target.width) * 4;
    a.snapshot = s.snapshot->data.data();
    a.snapshot_stride = a.target_stride;
    a.coverage = s.coverage.data();
    a.coverage_len = s.coverage.size();
    a.width = target.width;
    a.height = target.height;
    return a;
}

// The dabs of one segment from the state's last point to `pt`, into an open batch.
void segment_dabs(StrokeState& s, DabBatch& batch, const PaintArea& area, int64_t ox, int64_t oy, PointF pt,
                  float pressure) {
    const PointF from{s.last_x, s.last_y};
    const float p0 = s.last_pressure;
    // A pressure that is not a number keeps the previous one.
    const float p1 = std::isnan(pressure) ? p0 : pressure;
    s.last_x = pt.x;
    s.last_y = pt.y;
    s.last_pressure = p1;
    const float o = half_size(s);
    const float q = (s.pen == PenKind::Pen && s.vary) ? max_num(min_num(p0, p1) * o, 0.5f) * 0.25f : o * 0.25f;
    const float step = max_num(q, 0.5f);
    // The widest dab of the segment, for skipping dabs that cannot reach the target.
    const float reach = max_num(max_num(pen_dab_shape(s, p0).radius, pen_dab_shape(s, p1).radius), o) + 1.0f;
    const DabWalk walk = walk_segment(from, pt, step, reach, ox, oy, area.width, area.height);
    for (int64_t i = walk.first; i <= walk.last; ++i) {
        const float t = dab_t(walk, i);
        const float p = p0 + (p1 - p0) * t;
        const DabShape dab = pen_dab_shape(s, p);
        if (dab.strength > 0.0f) batch.dab(dab_at(from, pt, t), dab.radius, dab.strength);
    }
}

// The first dab of a stroke, at the state's last point with full strength.
void first_dab(StrokeState& s, DabBatch& batch) {
    float radius = half_size(s);
    if (s.pen == PenKind::Pen && s.vary) radius = max_num(radius, 0.5f);
    batch.dab({s.last_x, s.last_y}, radius, 1.0f);
}

}  // namespace

std::optional<DirtyRect> paint_dab(StrokeState& s, PixelBuffer& target, int64_t ox, int64_t oy, PointF pt,
                                   float radius, float strength, const SelectionMask* mask) {
    const auto area = whole_target(s, target);
    if (!area) return std::nullopt;
    DabBatch batch(s, *area, ox, oy, mask);
    batch.dab(pt, radius, strength);
    batch.finish();
    return batch.rect();
}

std::optional<DirtyRect> paint_first_dab(StrokeState& s, PixelBuffer& target, int64_t ox, int64_t oy,
                                         const SelectionMask* mask) {
    const auto area = whole_target(s, target);
    if (!area) return std::nullopt;
    DabBatch batch(s, *area, ox, oy, mask);
    first_dab(s, batch);
    batch.finish();
    return batch.rect();
}

std::optional<DirtyRect> paint_segment(StrokeState& s, PixelBuffer& target, int64_t ox, int64_t oy, PointF pt,
                                       float pressure, const SelectionMask* mask) {
    const auto area = whole_target(s, target);
    if (!area) {
        // Nothing is painted, but the stroke still moves on.
        s.last_x = pt.x;
        s.last_y = pt.y;
        if (!std::isnan(pressure)) s.last_pressure = pressure;
        return std::nullopt;
    }
    DabBatch batch(s, *area, ox, oy, mask);
    segment_dabs(s, batch, *area, ox, oy, pt, pressure);
    batch.finish();
    return batch.rect();
}

PointBounds stroke_point_bounds(const Stroke& stroke) {
    // (b < a ? b : a) keeps a when b is not a number, and compiles to plain min and max.
    PointBounds b{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const StrokePoint& p : stroke.points) {
        b.min_x = p.x < b.min_x ? p.x : b.min_x;
        b.min_y = p.y < b.min_y ? p.y : b.min_y;
        b.max_x = p.x > b.max_x ? p.x : b.max_x;
        b.max_y = p.y > b.max_y ? p.y : b.max_y;
    }
    return b;
}

std::optional<DirtyRect> stroke_replay_box(const Stroke& stroke, uint32_t width, uint32_t height) {
    const PointBounds pb = stroke_point_bounds(stroke);
    if (!(pb.min_x <= pb.max_x && pb.min_y <= pb.max_y)) return std::nullopt;
    const float min_x = pb.min_x, max_x = pb.max_x, min_y = pb.min_y, max_y = pb.max_y;
    // Two pixels beyond the widest dab; the pen's dab square reaches one pixel past its
    // radius, and a pressure-varied pen never paints under half a pixel.
    const float reach = stroke.is_eraser() ? eraser_radius(stroke.size) : max_num(stroke.size * 0.5f, 0.5f);
    const float margin = reach + 2.0f;
    using Wide = __int128;
    auto lo = [](float v, int64_t at, uint32_t size) {
        return static_cast<uint32_t>(std::clamp<Wide>(Wide(floor_sat<int64_t>(v)) + at, 0, size));
    };
    auto hi = [](float v, int64_t at, uint32_t size) {
        return static_cast<uint32_t>(std::clamp<Wide>(Wide(ceil_sat<int64_t>(v)) + 1 + at, 0, size));
    };
    DirtyRect box{lo(min_x - margin, stroke.at_x, width), lo(min_y - margin, stroke.at_y, height),
                  hi(max_x + margin, stroke.at_x, width), hi(max_y + margin, stroke.at_y, height)};
    if (box.x0 >= box.x1 || box.y0 >= box.y1) return std::nullopt;
    return box;
}

namespace {

// Copies a rectangle of `image` into `out` (resized to the rectangle), or back.
void copy_out(const PixelBuffer& image, const DirtyRect& r, PixelBuffer& out) {
    out.width = r.x1 - r.x0;
    out.height = r.y1 - r.y0;
    out.data.resize(out.pixel_count() * 4);
    const size_t row_bytes = size_t(out.width) * 4;
    for (uint32_t y = r.y0; y < r.y1; ++y)
        std::memcpy(out.data.data() + size_t(y - r.y0) * row_bytes, image.pixel(r.x0, y), row_bytes);
}

void copy_back(const PixelBuffer& part, const DirtyRect& r, PixelBuffer& image) {
    const size_t row_bytes = size_t(part.width) * 4;
    for (uint32_t y = r.y0; y < r.y1; ++y)
        std::memcpy(image.pixel(r.x0, y), part.data.data() + size_t(y - r.y0) * row_bytes, row_bytes);
}

DirtyRect intersect(const DirtyRect& a, const DirtyRect& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// Rows in the smallest band of a replay split over the pool. A band walks every stroke that
// reaches it, so a stroke crossing a border is walked in both bands (each painting only its
// own rows); bands much taller than a handwritten line keep that repeat small.
constexpr size_t kReplayBandRows = 64;

// Where each stroke can paint on an image of width × height; an empty box for a stroke that
// paints nothing.
std::vector<DirtyRect> replay_boxes(const StrokeList& strokes, uint32_t width, uint32_t height) {
    std::vector<DirtyRect> boxes(strokes.size(), DirtyRect{0, 0, 0, 0});
    parallel_bands(strokes.size(), 512, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            if (strokes[i].points.empty()) continue;
            if (auto box = stroke_replay_box(strokes[i], width, height)) boxes[i] = *box;
        }
    });
    return boxes;
}

// Replays the strokes over `region` of an image that is transparent there.
void replay(const StrokeList& strokes, const std::vector<DirtyRect>& boxes, PixelBuffer& image,
            const DirtyRect& region) {
    // A stroke changes a pixel only from that pixel's own value, and where its dabs fall, how
    // strong they are and the pencil's grain depend on the stroke alone, so each stroke is
    // replayed over its box alone (clipped to the region). The buffers are reused from
    // stroke to stroke.
    StrokeState st;
    PixelBuffer work;
    EraserState es;
    for (size_t i = 0; i < strokes.size(); ++i) {
        const Stroke& stroke = strokes[i];
        const DirtyRect b = intersect(boxes[i], region);
        if (b.x0 >= b.x1 || b.y0 >= b.y1) continue;
        const int64_t ox = int64_t(b.x0) - stroke.at_x, oy = int64_t(b.y0) - stroke.at_y;
        if (stroke.is_eraser()) {
            copy_out(image, b, work);
            reset_eraser_state(es, work);
            replay_eraser_stroke(stroke, work, ox, oy, es);
            copy_back(work, b, image);
            continue;
        }
        // The coverage buffer is all zero between strokes, so it serves any box that fits.
        const uint32_t bw = b.x1 - b.x0, bh = b.y1 - b.y0;
        const size_t need = size_t(bw) * bh + kCoveragePad;
        if (st.coverage.size() < need) st.coverage.assign(need, 0.0f);
        set_stroke_fields(st, stroke, 0, 0);
        PaintArea area;
        area.target = image.pixel(b.x0, b.y0);
        area.target_stride = size_t(image.width) * 4;
        area.snapshot = area.target;
        area.snapshot_stride = area.target_stride;
        area.coverage = st.coverage.data();
        area.coverage_len = st.coverage.size();
        area.width = bw;
        area.height = bh;
        // One batch for the whole stroke: nothing looks at the pixels before it ends, and
        // each pixel is then composited once, from its final coverage. That is what the
        // dab-by-dab composite over a snapshot of the box gives, pixel for pixel.
        DabBatch batch(st, area, ox, oy, nullptr, DabBatch::Kind::Replay);
        first_dab(st, batch);
        for (size_t k = 1; k < stroke.points.size(); ++k) {
            const StrokePoint& p = stroke.points[k];
            segment_dabs(st, batch, area, ox, oy, {p.x, p.y}, p.pressure);
        }
        batch.finish();
    }
}

// Clears `region` (within the image) and replays the strokes over it, in bands of rows on
// the pool: a band's pixels come only from the strokes' work on those rows, so the bands give
// the bytes of one pass over the whole region.
void replay_in_bands(const StrokeList& strokes, PixelBuffer& image, const DirtyRect& region, bool clear) {
    const std::vector<DirtyRect> boxes = replay_boxes(strokes, image.width, image.height);
    parallel_bands(region.y1 - region.y0, kReplayBandRows, [&](size_t begin, size_t end) {
        const DirtyRect band{region.x0, region.y0 + uint32_t(begin), region.x1, region.y0 + uint32_t(end)};
        if (clear)
            for (uint32_t y = band.y0; y < band.y1; ++y)
                std::memset(image.pixel(band.x0, y), 0, size_t(band.x1 - band.x0) * 4);
        replay(strokes, boxes, image, band);
    });
}

}  // namespace

void render_ink_region(const StrokeList& strokes, PixelBuffer& image, const DirtyRect& region_in) {
    const DirtyRect region = intersect(region_in, {0, 0, image.width, image.height});
    if (region.x0 >= region.x1 || region.y0 >= region.y1 || !image.valid()) return;
    replay_in_bands(strokes, image, region, true);
}

PixelBuffer render_ink(const StrokeList& strokes, uint32_t width, uint32_t height) {
    PixelBuffer image(std::max(width, 1u), std::max(height, 1u));  // transparent
    replay_in_bands(strokes, image, {0, 0, image.width, image.height}, false);
    return image;
}

}  // namespace bw
