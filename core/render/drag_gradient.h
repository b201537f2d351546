// The Gradient tool's picture: two colours blended along a dragged line over the whole
// page, with the movable midpoint of the gradient settings, clipped to the selection. The
// midpoint's mapping is shared with the direction dial's preview.
#pragma once

#include <cstdint>

#include "core/base/pixel_buffer.h"
#include "core/model/objects.h"
#include "core/model/selection_mask.h"

namespace bw {

// Where a position t (0..1 along the gradient) lands in the blend for a midpoint given in
// percent: one straight ramp through (mid, 0.5), so a midpoint away from 50 leaves one end
// colour short of full. A midpoint that is not a number leaves t as it is.
float gradient_blend_position(float t, float mid_percent);

// width × height straight RGBA8: colour 1 at `start`, colour 2 at `start + direction`,
// pixel centres projected on the line and held at both ends. With a selection of the
// page's size each alpha becomes alpha × mask ÷ 255. A zero direction gives colour 1's blend
// position 0 everywhere.
PixelBuffer render_drag_gradient(uint32_t width, uint32_t height, PointF start, PointF direction, Rgba c1, Rgba c2,
                                 float mid_percent, const SelectionMask* selection);

}  // namespace bw
