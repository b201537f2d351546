// Geometric changes of layers: the free transform of one layer from one box to another with
// an optional turn (objects are rebuilt from their stored form, so repeated transforms do not
// wear the pixels down), and the whole-image quarter turns and mirrors. Callers take the undo
// snapshot and deal with the selection.
#pragma once

#include <cstdint>
#include <vector>

#include "core/base/pixel_buffer.h"
#include "core/model/layer.h"
#include "core/render/resample.h"
#include "core/render/vector_path.h"

namespace bw {

// Largest transformed picture: per side and in all.
constexpr uint32_t kMaxTransformSide = 16384;
constexpr uint64_t kMaxTransformPixels = 120'000'000;

// The filter numbers callers pass: 0 automatic, 1 nearest, 2 bilinear, 3 bicubic, 4 Lanczos.
// Automatic is Lanczos when shrinking (source pixel count ≥ target) and bicubic when
// enlarging, judged afresh each time from the source the layer is rebuilt from.
ResampleFilter choose_filter(uint8_t filter, uint64_t source_pixels, uint64_t target_pixels);

// Maps the layer from `from` to `to` (min and max corners) and turns it by `rotation` degrees
// more. Shapes move their points (a text box's font size follows the vertical scale, within
// 2..2000); pixel layers are resampled from their image object's source when they have one,
// within kMaxTransformSide and kMaxTransformPixels, and keep or gain an image object; ink is
// dropped.
void transform_layer(Layer& layer, const RectF& from, const RectF& to, float rotation, uint8_t filter);

// Turns every layer of a width × height page by 90° (clockwise or not) and swaps the page's
// width and height. Strokes turn with their layer unless a pencil stroke is among them (its
// grain follows the pixel grid): then only the pixels are kept.
void rotate_image_90(std::vector<Layer>& layers, uint32_t& width, uint32_t& height, bool clockwise);

// Mirrors every layer left-right (horizontal) or top-bottom; the page size stays.
void mirror_image(std::vector<Layer>& layers, uint32_t width, uint32_t height, bool horizontal);

}  // namespace bw
