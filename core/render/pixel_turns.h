// Exact turns and mirrors of RGBA8 images: quarter and half turns and left-right or
// top-bottom flips copy pixels, with no resampling and no loss.
#pragma once

#include "core/base/pixel_buffer.h"

namespace bw {

// The image turned clockwise by `quarters` × 90° (any integer; negative turns the other way).
// A quarter turn swaps width and height: clockwise, source (x, y) goes to (height − 1 − y, x).
PixelBuffer turn_quarters(const PixelBuffer& image, int quarters);

// A new image of the same size with its columns (horizontal) or rows reversed.
PixelBuffer flip_pixels(const PixelBuffer& image, bool horizontal);

}  // namespace bw
