/*
 * Derives one scale per axis from the old and new page sizes and walks the layers with them:
 * shapes get their numbers rewritten, pixel layers go through `transform_layer`. The size check
 * comes before any layer is touched, and the new page size is stored after the walk.
 */
#include "core/render/image_resize.h"

#include <algorithm>
#include <string>

#include "core/render/layer_transform.h"

namespace bw {

// The side limits are tested first, so the product cannot overflow. Both limits matter: 16384 ×
// 16384 passes per side but exceeds the total, while 16384 × 7324 fits.
bool resize_size_allowed(uint64_t width, uint64_t height) {
    return width >= 1 && height >= 1 && width <= kMaxResizeSide && height <= kMaxResizeSide &&
           width * height <= kMaxResizePixels;
}

void scale_shape(ShapeObject& shape, float sx, float sy) {
    // Line measures have no direction, so they take the mean: sx = 2 and sy = 0.5 give 1.25, and a
    // width of 4 becomes 5.
    const float s = (sx + sy) * 0.5f;
    shape.a = {shape.a.x * sx, shape.a.y * sy};
    shape.b = {shape.b.x * sx, shape.b.y * sy};
    Style& st = shape.style;
    // Floors keep a shrunk shape drawable: a hair-thin outline, a visible shaft, hatch lines
    // that do not melt into a fill.
    st.width = std::max(st.width * s, 0.5f);
    st.shaft = std::max(st.shaft * s, 1.0f);
    st.hatch_width = std::max(st.hatch_width * s, 0.5f);
    st.hatch_gap = std::max(st.hatch_gap * s, 2.0f);
    st.radius *= s;
    // A negative background radius means "automatic" and stays so.
    if (st.bg_radius >= 0) st.bg_radius *= s;
    // Text follows the vertical scale alone: size 20 at sy = 0.5 becomes 10, whatever sx is.
    if (shape.tool == Tool::Text) st.font_size = std::clamp(st.font_size * sy, 2.0f, 2000.0f);
}

Status check_image_resize(const Document& doc, uint64_t width, uint64_t height) {
    if (!resize_size_allowed(width, height))
        return fail("tamanho fora do limite (" + std::to_string(kMaxResizeSide) + " px por lado)");
    // Also guards the divisions by the page size in `resize_image`.
    if (doc.width == 0 || doc.height == 0) return fail("não há imagem");
    return {};
}

Status resize_image(Document& doc, uint32_t width, uint32_t height, ResizeFilter filter) {
    if (Status allowed = check_image_resize(doc, width, height); !allowed) return allowed;
    const float sx = static_cast<float>(width) / static_cast<float>(doc.width);
    const float sy = static_cast<float>(height) / static_cast<float>(doc.height);
    for (Layer& layer : doc.layers) {
        if (ShapeObject* shape = layer.shape()) {
            scale_shape(*shape, sx, sy);
        } else if (PixelContent* px = layer.pixels()) {
            if (!px->pixels->valid() || px->pixels->empty()) continue;
            const float x0 = static_cast<float>(px->x), y0 = static_cast<float>(px->y);
            const float x1 = x0 + static_cast<float>(px->pixels->width), y1 = y0 + static_cast<float>(px->pixels->height);
            // Both corners scale from the page origin, so the layer keeps its relative place: at
            // sx = 0.5, a span of 100..150 becomes 50..75.
            transform_layer(layer, RectF{x0, y0, x1, y1}, RectF{x0 * sx, y0 * sy, x1 * sx, y1 * sy}, 0.0f,
                            static_cast<uint8_t>(filter));
        }
    }
    doc.width = width;
    doc.height = height;
    doc.size_changed = true;
    return {};
}

}  // namespace bw
