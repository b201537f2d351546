// Resizing the whole page: every layer follows the new size. Shapes are scaled in place
// (points, line measures, font size) without being drawn; pixel layers are resampled once
// each with the chosen filter. The caller takes the undo snapshot and drops the selection.
#pragma once

#include <cstdint>

#include "core/base/result.h"
#include "core/model/document.h"

namespace bw {

// The filters as the resize dialog offers and numbers them (the numbers `transform_layer`
// takes): automatic picks Lanczos when a layer shrinks and bicubic when it grows.
enum class ResizeFilter : uint8_t { Auto = 0, Nearest = 1, Bilinear = 2, Bicubic = 3, Lanczos = 4 };

// Largest page a resize makes: per side and in all.
inline constexpr uint32_t kMaxResizeSide = 16384;
inline constexpr uint64_t kMaxResizePixels = 120'000'000;

// True when width × height lies within the limits above (each side at least 1).
bool resize_size_allowed(uint64_t width, uint64_t height);

// Whether the page can be resized to width × height: fails when the size is outside the
// limits ("tamanho fora do limite (16384 px por lado)") or the page has no pixels ("não há
// imagem"); these texts are not localised.
Status check_image_resize(const Document& doc, uint64_t width, uint64_t height);

// Scales every layer from the page size to width × height and makes that the page size.
// Fails as `check_image_resize` does, changing nothing.
Status resize_image(Document& doc, uint32_t width, uint32_t height, ResizeFilter filter);

// A shape's geometry and measures scaled by (sx, sy), its line measures by the mean scale.
void scale_shape(ShapeObject& shape, float sx, float sy);

}  // namespace bw
