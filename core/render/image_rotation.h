// Turning an RGBA8 image (straight alpha) by any angle about its centre. Quarter and half
// turns are exact pixel copies; other angles are sampled bilinearly on premultiplied
// pixels into the upright bounding box of the turned image, so nothing is cut off.
#pragma once

#include "core/base/pixel_buffer.h"

namespace bw {

// Degrees reduced to 0 ≤ a < 360 (remainder, then + 360 when negative); within 0.01 of 0 or
// 360 gives 0. NaN gives NaN.
float normalize_angle(float degrees);

// The image turned clockwise on screen by `degrees`. Angles within 0.01° of a quarter turn are
// that exact turn; 0 gives a copy. Other angles give a ceil(|c|W + |s|H) × ceil(|s|W + |c|H)
// image (at least 1 × 1) whose centre is the input's centre.
PixelBuffer rotate_image(const PixelBuffer& image, float degrees);

}  // namespace bw
