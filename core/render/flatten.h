// Flattening: the visible layers of a list composed bottom to top into one straight RGBA8
// image of the canvas size (export, copy, merging) or one pixel of it (the eyedropper), and one layer rendered
// alone and cropped to its visible pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/base/pixel_buffer.h"
#include "core/model/layer.h"

namespace bw {

// Pixels with their page position.
struct PlacedPixels {
    PixelBuffer pixels;
    int32_t x = 0, y = 0;
};

// The visible layers composed source-over at their own positions and opacities (clamped to
// 0..1, NaN as 0). Layers whose buffer does not match its size, and shapes that render to
// nothing, are left out. Nothing when the canvas has no pixels or is wider than 536,870,911.
std::optional<PixelBuffer> flatten_layers(const std::vector<Layer>& layers, uint32_t width, uint32_t height);

// The pixel (x, y) of what `flatten_layers` gives, composed for that pixel alone (a click of
// the eyedropper composes no whole page). Nothing where `flatten_layers` gives nothing or
// when the point lies outside the canvas.
std::optional<Rgba> flatten_pixel(const std::vector<Layer>& layers, uint32_t width, uint32_t height, uint32_t x,
                                  uint32_t y);

// Premultiplied RGBA8 back to straight alpha (alpha 0 gives 0, 0, 0, 0), in place.
PixelBuffer unpremultiply(PixelBuffer premultiplied);

// The layer alone, visible and at full opacity, on a canvas of the given size, cropped to its
// pixels whose alpha is not 0; a fully transparent result is the whole canvas at (0, 0).
// Nothing when flattening gives nothing.
std::optional<PlacedPixels> render_layer_cropped(const Layer& layer, uint32_t width, uint32_t height);

// The smallest rectangle (x0, y0, x1, y1; x1, y1 exclusive) holding every pixel whose alpha
// is not 0, or nothing when there is none.
struct PixelRect {
    uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const PixelRect&) const = default;
};
std::optional<PixelRect> alpha_bounds(const PixelBuffer& image);

// True when some pixel of the view has an alpha other than 0 (16 bytes at a time, stopping
// at the first).
bool any_alpha(const RgbaView& view);

// The pixels of `image` inside `r`, which must lie inside it.
PixelBuffer crop_pixels(const PixelBuffer& image, const PixelRect& r);

}  // namespace bw
