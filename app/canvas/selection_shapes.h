// The page-sized masks of the Select tool's shapes: a rectangle with optional round
// corners, an ellipse and a lasso polygon, and how a drag's two points make the shape
// (Shift: square or circle). A pixel belongs to a shape when its centre does.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/model/objects.h"
#include "core/render/vector_path.h"

namespace bw {

enum class SelectionShape : uint8_t { Rectangle = 0, Round = 1, Lasso = 2 };

// The rectangle of a rectangular drag from `start` to `current`: the two corners, or with
// Shift a square of the larger side from `start` towards `current`.
RectF selection_drag_rect(PointF start, PointF current, bool shift);

// The ellipse of a round drag: centred on `start`, radii |current − start| (a circle of the
// larger one with Shift).
struct SelectionEllipse {
    PointF centre;
    float rx = 0, ry = 0;
};
SelectionEllipse selection_drag_ellipse(PointF start, PointF current, bool shift);

// 255 where the pixel centre lies in the rectangle and, near the corners, within `radius`
// of the corner circles' centres (the radius is held to 0..half the sides); 0 elsewhere.
std::vector<uint8_t> rect_selection_mask(uint32_t width, uint32_t height, const RectF& rect, float radius);

// 255 where ((x + ½ − cx) ÷ rx)² + ((y + ½ − cy) ÷ ry)² ≤ 1; all 0 when a radius is 0.
std::vector<uint8_t> ellipse_selection_mask(uint32_t width, uint32_t height, const SelectionEllipse& e);

// The closed polygon filled by the even-odd rule along each row's centre line.
std::vector<uint8_t> lasso_selection_mask(uint32_t width, uint32_t height, std::span<const PointF> points);

}  // namespace bw
