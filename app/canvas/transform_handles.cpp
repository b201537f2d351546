/*
 * Geometry of the transform frame: where handles lie, what a point hits, and how a drag changes
 * the rectangle or angle. A drag begins with start_transform_drag, which records the starting
 * state, and each transform_drag_step computes its result afresh from that record, so rounding
 * does not build up and modifier keys can change midway. Pointers and centres are in screen
 * points, while the transform's rectangle is in page units.
 */
#include "app/canvas/transform_handles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/render/image_rotation.h"

namespace bw {
namespace {

constexpr double kDegrees = 180.0 / std::numbers::pi;

double degrees_of(PointF v) { return std::atan2(static_cast<double>(v.y), static_cast<double>(v.x)) * kDegrees; }

// Sides of a rectangle that is being resized; starts never below this (no division by 0).
constexpr float kMinStartSide = 0.001f;
// In page units. Dragging a side past the opposite one stops at this size instead of flipping the
// rectangle.
constexpr float kMinSide = 1.0f;

}  // namespace

PointF handle_point(const RectF& r, HandleCode code) {
    const float cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    return {code.dx < 0 ? r.left : code.dx > 0 ? r.right : cx, code.dy < 0 ? r.top : code.dy > 0 ? r.bottom : cy};
}

// With y pointing down, positive degrees turn clockwise on screen: (1, 0) turned by 90 about the
// origin becomes (0, 1).
PointF rotate_point(PointF p, PointF c, float degrees) {
    if (degrees == 0) return p;
    const double a = static_cast<double>(degrees) / kDegrees;
    const double s = std::sin(a), k = std::cos(a);
    const double dx = static_cast<double>(p.x) - c.x, dy = static_cast<double>(p.y) - c.y;
    return {static_cast<float>(c.x + dx * k - dy * s), static_cast<float>(c.y + dx * s + dy * k)};
}

HandleHit handle_hit_test(const RectF& frame, PointF centre, float angle, bool rotation_allowed, PointF point) {
    // Turning the point back by the frame's angle lets the tests below treat the frame as upright.
    const PointF p = rotate_point(point, centre, -angle);
    float best = kHandleReach;
    std::optional<HandleCode> nearest;
    for (HandleCode code : kTransformHandles) {
        const PointF h = handle_point(frame, code);
        const float d = std::hypot(p.x - h.x, p.y - h.y);
        // A distance of exactly kHandleReach still hits, and on a tie the earlier handle stays.
        if (d <= best && (!nearest || d < best)) {
            best = d;
            nearest = code;
        }
    }
    // Handles come before the inside, so on a small frame their reach can cover the area that
    // would move it.
    if (nearest) return {TransformDragKind::Handle, *nearest};
    if (p.x >= frame.left && p.x <= frame.right && p.y >= frame.top && p.y <= frame.bottom)
        return {TransformDragKind::Handle, {0, 0}};
    return {rotation_allowed ? TransformDragKind::Rotate : TransformDragKind::None, {0, 0}};
}

ResizeCursor handle_cursor(HandleCode code, float angle) {
    // A resize arrow looks the same after half a turn, so directions are taken modulo 180; fmod
    // keeps the sign, hence the correction below.
    double a = std::fmod(degrees_of({static_cast<float>(code.dx), static_cast<float>(code.dy)}) + angle, 180.0);
    if (a < 0) a += 180.0;
    // Sectors are 45° wide and centred on 0, 45, 90 and 135. At 170°, 192.5 / 45 floors to 4,
    // which wraps to sector 0. The cast relies on ResizeCursor's values following this order.
    const int sector = static_cast<int>(std::floor((a + 22.5) / 45.0)) % 4;
    return static_cast<ResizeCursor>(sector);
}

void start_transform_drag(LayerTransform& t, HandleHit hit, PointF pointer) {
    if (hit.kind == TransformDragKind::None) return;
    t.drag = TransformDrag{hit.kind, hit.code, t.rect, pointer, t.angle};
}

void transform_drag_step(LayerTransform& t, PointF pointer, float zoom, PointF c, Mods mods) {
    const TransformDrag& drag = t.drag;
    if (drag.kind == TransformDragKind::None || !(zoom > 0)) return;
    const PointF p0 = drag.start_pointer;
    if (drag.kind == TransformDragKind::Rotate) {
        // Adding the angle swept since the press keeps the frame from jumping to the pointer when
        // the drag starts.
        double a = drag.start_angle + (degrees_of({pointer.x - c.x, pointer.y - c.y}) - degrees_of({p0.x - c.x, p0.y - c.y}));
        // Rounds the resulting angle, not the amount turned: a start of 10° plus 30° gives 40°,
        // which snaps to 45°.
        if (mods.shift) a = std::round(a / 15.0) * 15.0;
        t.angle = normalize_angle(static_cast<float>(a));
        return;
    }
    const RectF& s = drag.start_rect;
    const PointF moved{(pointer.x - p0.x) / zoom, (pointer.y - p0.y) / zoom};
    if (drag.handle == HandleCode{0, 0}) {
        t.rect = RectF{s.left + moved.x, s.top + moved.y, s.right + moved.x, s.bottom + moved.y};
        return;
    }
    // Resizing is measured along the frame's own axes. With the frame at 90°, a movement of (0,
    // 10) becomes (10, 0) and so changes the width.
    const PointF d = rotate_point(moved, {0, 0}, -t.angle);
    const int code[2] = {drag.handle.dx, drag.handle.dy};
    const float delta[2] = {d.x, d.y};
    const float start_min[2] = {s.left, s.top}, start_max[2] = {s.right, s.bottom};
    float size[2], start_size[2];
    for (int i = 0; i < 2; ++i) {
        float lo = start_min[i], hi = start_max[i];
        if (code[i] > 0) {
            hi += delta[i];
            // Alt moves the opposite side by the same amount outwards or inwards, so a delta of 10
            // turns a width of 100 into 120.
            if (mods.alt) lo -= delta[i];
        } else if (code[i] < 0) {
            lo += delta[i];
            if (mods.alt) hi -= delta[i];
        }
        size[i] = std::max(hi - lo, kMinSide);
        start_size[i] = std::max(start_max[i] - start_min[i], kMinStartSide);
    }
    // Shift inverts the `keep_ratio` setting for as long as it is held.
    if (mods.shift != t.keep_ratio) {
        const float fx = size[0] / start_size[0], fy = size[1] / start_size[1];
        float f;
        if (code[0] != 0 && code[1] != 0)
            f = std::abs(fx - 1) >= std::abs(fy - 1) ? fx : fy;  // the larger change leads
        else
            f = code[0] != 0 ? fx : fy;
        // From 200 × 100, a corner dragged to 220 × 150 gives factors 1.1 and 1.5; 1.5 leads and
        // the size becomes 300 × 150. The minimum applies to each side, so a very thin rectangle
        // can lose its ratio.
        for (int i = 0; i < 2; ++i) size[i] = std::max(start_size[i] * f, kMinSide);
    }
    float lo[2], hi[2];
    for (int i = 0; i < 2; ++i) {
        // Sizes are final here, so limits and ratio do not shift the fixed edge or middle. An axis
        // the handle does not control grows evenly about its starting middle.
        if (code[i] == 0 || mods.alt) {
            const float mid = (start_min[i] + start_max[i]) / 2;
            lo[i] = mid - size[i] / 2;
            hi[i] = mid + size[i] / 2;
        } else if (code[i] < 0) {
            hi[i] = start_max[i];
            lo[i] = hi[i] - size[i];
        } else {
            lo[i] = start_min[i];
            hi[i] = lo[i] + size[i];
        }
    }
    t.rect = RectF{lo[0], lo[1], hi[0], hi[1]};
}

}  // namespace bw
