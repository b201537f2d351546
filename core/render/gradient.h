// The linear gradient image: a whole new picture blending two colours along a direction,
// with a movable midpoint. The result becomes the pixels of a new layer or a new image.
#pragma once

#include <cstdint>

#include "core/base/pixel_buffer.h"
#include "core/model/style.h"

namespace bw {

// width × height straight RGBA8 pixels from `c1` to `c2`: at 0° colour 1 at the top and colour
// 2 at the bottom, turning clockwise with the angle (degrees); `midpoint` is the fraction of
// the length where the blend is halfway (0.5 plain linear). A zero side gives no pixels.
PixelBuffer render_gradient(uint32_t width, uint32_t height, Rgba c1, Rgba c2, float angle, float midpoint);

}  // namespace bw
