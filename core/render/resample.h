// The image resampler: scales straight RGBA8 images with nearest neighbour, bilinear
// (triangle), Catmull-Rom bicubic or 3-lobe Lanczos filters. The filters work on
// premultiplied pixels, so transparent pixels lend no colour to their neighbours.
#pragma once

#include <cstdint>

#include "core/base/pixel_buffer.h"

namespace bw {

// Numbered as `ImageObject::filter` stores them.
enum class ResampleFilter : uint8_t { Nearest = 0, Bilinear = 1, Bicubic = 2, Lanczos3 = 3 };

// The filter for a stored number; unknown numbers read as Lanczos.
ResampleFilter filter_from_number(uint8_t n);

// The image scaled to width × height (each at least 1). Same size: a plain copy. Nearest
// neighbour copies whole pixels; the other filters widen their support when shrinking so that
// every source pixel counts. Edges are not extended: the taps that fall outside are dropped
// and the rest renormalised.
PixelBuffer resample_image(const PixelBuffer& image, uint32_t width, uint32_t height, ResampleFilter filter);

}  // namespace bw
