// Vector paths for the rasteriser: move, line, cubic and close segments with tight bounds
// fixed when the path is finished, affine transforms, and the path shapes that shapes and
// text backgrounds share. Drawing them is vector_canvas.h's job.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/model/objects.h"

namespace bw {

struct RectF {
    float left = 0, top = 0, right = 0, bottom = 0;
    float width() const { return right - left; }
    float height() const { return bottom - top; }
    bool operator==(const RectF&) const = default;
};

// A rectangle from its edges; nothing unless every value is finite, right ≥ left,
// bottom ≥ top and both sides are below the largest float.
std::optional<RectF> rect_from_ltrb(float left, float top, float right, float bottom);

// The smallest rectangle holding both.
RectF rect_union(const RectF& a, const RectF& b);

// Maps (x, y) to (sx·x + kx·y + tx, ky·x + sy·y + ty).
struct Affine {
    double sx = 1, kx = 0, tx = 0;
    double ky = 0, sy = 1, ty = 0;

    static Affine translate(double dx, double dy);
    // Turns clockwise on screen (y down) by `degrees` about (cx, cy).
    static Affine rotate_about(double degrees, double cx, double cy);
    PointF apply(PointF p) const;
};

struct VecPath {
    enum class Op : uint8_t { Move, Line, Cubic, Close };
    std::vector<Op> ops;
    std::vector<PointF> points;  // one per Move/Line, three per Cubic, none per Close
    RectF bounds;                // every point, control points included
};

// Builds one path; `finish` gives nothing when it holds only moves or its bounds are not finite.
class PathBuilder {
public:
    PathBuilder& move_to(PointF p);
    PathBuilder& line_to(PointF p);
    PathBuilder& cubic_to(PointF c1, PointF c2, PointF p);
    // A conic (rational quadratic) arc from the current point, as cubics close to it.
    PathBuilder& conic_to(PointF ctrl, PointF p, float weight);
    PathBuilder& close();
    std::optional<VecPath> finish() &&;

private:
    VecPath path_;
    PointF current_{};
    bool drawn_ = false;  // some segment besides moves
};

// Move to the first point, line to the others, close. No points: nothing.
std::optional<VecPath> polygon_path(const std::vector<PointF>& points);

// The closed rectangle path: top-left, top-right, bottom-right, bottom-left.
std::optional<VecPath> rect_path(const RectF& r);

// Rectangle with corners rounded by cubic quarter circles of radius r; the caller keeps r
// within half the width and half the height.
std::optional<VecPath> rounded_rect_path(const RectF& r, float radius);

// The path through the transform, bounds recomputed; nothing when they are not finite.
std::optional<VecPath> transform_path(const VecPath& path, const Affine& t);

}  // namespace bw
