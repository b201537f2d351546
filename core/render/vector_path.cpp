/*
 * Keeps a path as two lists, ops and points, which a reader walks in step, so code that adds an op
 * must add that op's number of points too. PathBuilder appends to both and notes whether anything
 * was drawn; finish measures the bounds and moves the path out. The polygon, rectangle and rounded
 * rectangle helpers all go through the builder, so they share its refusals. transform_path instead
 * changes a copy of a finished path and measures it again.
 */
#include "core/render/vector_path.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bw {

namespace {

constexpr float kMaxFloat = std::numeric_limits<float>::max();

bool finite(float v) { return std::isfinite(v); }

// Needs at least one point, which both callers check first. Starting from that point rather than
// from zeros keeps the origin out of the bounds of a path drawn elsewhere.
RectF bounds_of(const std::vector<PointF>& pts) {
    RectF r{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
    for (const PointF& p : pts) {
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x);
        r.bottom = std::max(r.bottom, p.y);
    }
    return r;
}

bool bounds_finite(const RectF& r) {
    return finite(r.left) && finite(r.top) && finite(r.right) && finite(r.bottom);
}

}  // namespace

std::optional<RectF> rect_from_ltrb(float left, float top, float right, float bottom) {
    if (!finite(left) || !finite(top) || !finite(right) || !finite(bottom)) return std::nullopt;
    // Equal edges pass, so a rectangle of zero width or height is accepted.
    if (right < left || bottom < top) return std::nullopt;
    // The sides themselves must be representable (a span of two huge values is not).
    const float w = right - left, h = bottom - top;
    // Finite edges can still overflow: left −3e38 and right 3e38 make w infinite, which is refused
    // here.
    if (!(w < kMaxFloat) || !(h < kMaxFloat)) return std::nullopt;
    return RectF{left, top, right, bottom};
}

RectF rect_union(const RectF& a, const RectF& b) {
    return RectF{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom)};
}

Affine Affine::translate(double dx, double dy) {
    Affine t;
    t.tx = dx;
    t.ty = dy;
    return t;
}

Affine Affine::rotate_about(double degrees, double cx, double cy) {
    const double rad = degrees * (3.14159265358979323846 / 180.0);
    const double c = std::cos(rad), s = std::sin(rad);
    Affine t;
    t.sx = c;
    t.kx = -s;
    t.ky = s;
    t.sy = c;
    // translate(c) × rotate × translate(−c)
    t.tx = cx - (c * cx - s * cy);
    // The offsets leave (cx, cy) where it was. For 90° about (10, 0), tx is 10 and ty is −10, so
    // (20, 0) goes to (10, 10), directly below the centre.
    t.ty = cy - (s * cx + c * cy);
    return t;
}

PointF Affine::apply(PointF p) const {
    return PointF{static_cast<float>(sx * p.x + kx * p.y + tx), static_cast<float>(ky * p.x + sy * p.y + ty)};
}

PathBuilder& PathBuilder::move_to(PointF p) {
    path_.ops.push_back(VecPath::Op::Move);
    path_.points.push_back(p);
    current_ = p;
    return *this;
}

PathBuilder& PathBuilder::line_to(PointF p) {
    // A line with no start becomes the starting move and does not count as drawn, so a lone
    // line_to finishes as nothing.
    if (path_.ops.empty()) return move_to(p);
    path_.ops.push_back(VecPath::Op::Line);
    path_.points.push_back(p);
    current_ = p;
    drawn_ = true;
    return *this;
}

PathBuilder& PathBuilder::cubic_to(PointF c1, PointF c2, PointF p) {
    if (path_.ops.empty()) move_to(c1);
    path_.ops.push_back(VecPath::Op::Cubic);
    path_.points.push_back(c1);
    path_.points.push_back(c2);
    path_.points.push_back(p);
    current_ = p;
    drawn_ = true;
    return *this;
}

PathBuilder& PathBuilder::conic_to(PointF ctrl, PointF p, float weight) {
    // The cubic whose handles run 4w / (3(1 + w)) of the way to the control point; for a
    // quarter circle (w = √2/2) this is the usual 0.5523 × r handle.
    const float k = 4.0f * weight / (3.0f * (1.0f + weight));
    // The first handle is measured from here before cubic_to can add a starting move, so a move_to
    // must come first. Weight 1 gives k = 2/3, the exact cubic form of a quadratic curve; weight 0
    // gives k = 0, a straight line.
    const PointF p0 = current_;
    const PointF c1{p0.x + (ctrl.x - p0.x) * k, p0.y + (ctrl.y - p0.y) * k};
    const PointF c2{p.x + (ctrl.x - p.x) * k, p.y + (ctrl.y - p.y) * k};
    return cubic_to(c1, c2, p);
}

PathBuilder& PathBuilder::close() {
    // An empty path or a second close in a row adds nothing. Closing does not count as drawing
    // either, so a move and a close still finish as nothing.
    if (!path_.ops.empty() && path_.ops.back() != VecPath::Op::Close) path_.ops.push_back(VecPath::Op::Close);
    return *this;
}

std::optional<VecPath> PathBuilder::finish() && {
    if (!drawn_ || path_.points.empty()) return std::nullopt;
    path_.bounds = bounds_of(path_.points);
    if (!bounds_finite(path_.bounds)) return std::nullopt;
    // The path is moved out, so the builder is spent after this; the && makes callers write
    // std::move to show it.
    return std::move(path_);
}

std::optional<VecPath> polygon_path(const std::vector<PointF>& points) {
    if (points.empty()) return std::nullopt;
    PathBuilder b;
    b.move_to(points[0]);
    for (size_t i = 1; i < points.size(); ++i) b.line_to(points[i]);
    b.close();
    return std::move(b).finish();
}

std::optional<VecPath> rect_path(const RectF& r) {
    return polygon_path({{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}});
}

std::optional<VecPath> rounded_rect_path(const RectF& rect, float r) {
    // Distance from a corner arc's end to its handle. With r = 10, t = 0 and rt = 100, k is about
    // 5.52 and the top right arc runs from (90, 0) through handles (95.52, 0) and (100, 4.48) to
    // (100, 10).
    const float k = 0.5522847771644592f * r;
    const float l = rect.left, t = rect.top, rt = rect.right, b = rect.bottom;
    PathBuilder p;
    p.move_to({l + r, t});
    p.line_to({rt - r, t});
    p.cubic_to({rt - r + k, t}, {rt, t + r - k}, {rt, t + r});
    p.line_to({rt, b - r});
    p.cubic_to({rt, b - r + k}, {rt - r + k, b}, {rt - r, b});
    p.line_to({l + r, b});
    p.cubic_to({l + r - k, b}, {l, b - r + k}, {l, b - r});
    p.line_to({l, t + r});
    p.cubic_to({l, t + r - k}, {l + r - k, t}, {l + r, t});
    p.close();
    return std::move(p).finish();
}

std::optional<VecPath> transform_path(const VecPath& path, const Affine& t) {
    VecPath out = path;
    // Mapping the control points maps the whole cubic exactly under an affine transform, so the
    // ops stay as they are.
    for (PointF& p : out.points) p = t.apply(p);
    if (out.points.empty()) return std::nullopt;
    out.bounds = bounds_of(out.points);
    if (!bounds_finite(out.bounds)) return std::nullopt;
    return out;
}

}  // namespace bw
