#include "core/render/flatten.h"

#include <algorithm>
#include <cstring>

#include "core/base/numeric.h"
#include "core/base/thread_pool.h"
#include "core/render/shape_render.h"

namespace bw {

namespace {

constexpr uint32_t kMaxCanvasWidth = 536870911;

// x / 255 rounded to nearest, exact for every product of two bytes.
inline uint32_t div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// Source-over of `src` (w × h RGBA8; straight when `straight`, else premultiplied) at (x, y)
// onto the premultiplied canvas, with the opacity (0..255) multiplied into the source.
void composite(PixelBuffer& canvas, const uint8_t* src, uint32_t w, uint32_t h, int64_t x, int64_t y,
               uint32_t opacity, bool straight) {
    const int64_t cx0 = std::max<int64_t>(x, 0), cy0 = std::max<int64_t>(y, 0);
    const int64_t cx1 = std::min<int64_t>(x + w, canvas.width), cy1 = std::min<int64_t>(y + h, canvas.height);
    if (cx1 <= cx0 || cy1 <= cy0 || opacity == 0) return;
    const size_t run = static_cast<size_t>(cx1 - cx0);
    parallel_bands(static_cast<size_t>(cy1 - cy0), 16, [&](size_t r0, size_t r1) {
        for (size_t r = r0; r < r1; ++r) {
            const int64_t cy = cy0 + static_cast<int64_t>(r);
            uint8_t* d = canvas.pixel(static_cast<uint32_t>(cx0), static_cast<uint32_t>(cy));
            const uint8_t* s = src + (static_cast<size_t>(cy - y) * w + static_cast<size_t>(cx0 - x)) * 4;
            for (size_t i = 0; i < run; ++i, d += 4, s += 4) {
                uint32_t sa = s[3];
                if (sa == 0) continue;
                uint32_t sr = s[0], sg = s[1], sb = s[2];
                if (straight && sa != 255) {
                    sr = premultiply_floor(s[0], s[3]);
                    sg = premultiply_floor(s[1], s[3]);
                    sb = premultiply_floor(s[2], s[3]);
                }
                if (opacity != 255) {
                    sr = div255(sr * opacity);
                    sg = div255(sg * opacity);
                    sb = div255(sb * opacity);
                    sa = div255(sa * opacity);
                    if (sa == 0 && (sr | sg | sb) == 0) continue;
                }
                if (sa == 255) {
                    d[0] = static_cast<uint8_t>(sr);
                    d[1] = static_cast<uint8_t>(sg);
                    d[2] = static_cast<uint8_t>(sb);
                    d[3] = 255;
                    continue;
                }
                const uint32_t inv = 255 - sa;
                d[0] = static_cast<uint8_t>(std::min<uint32_t>(255, sr + div255(d[0] * inv)));
                d[1] = static_cast<uint8_t>(std::min<uint32_t>(255, sg + div255(d[1] * inv)));
                d[2] = static_cast<uint8_t>(std::min<uint32_t>(255, sb + div255(d[2] * inv)));
                d[3] = static_cast<uint8_t>(sa + div255(d[3] * inv));
            }
        }
    });
}

}  // namespace

std::optional<PixelBuffer> flatten_layers(const std::vector<Layer>& layers, uint32_t width, uint32_t height) {
    if (width == 0 || height == 0 || width > kMaxCanvasWidth) return std::nullopt;
    PixelBuffer canvas(width, height);
    for (const Layer& layer : layers) {
        if (!layer.visible) continue;
        const uint32_t opacity = round_to_byte(clamp01(layer.opacity != layer.opacity ? 0.0f : layer.opacity) * 255.0f);
        if (const PixelContent* px = layer.pixels()) {
            const PixelBuffer& p = *px->pixels;
            if (p.empty() || !p.valid()) continue;
            composite(canvas, p.data.data(), p.width, p.height, px->x, px->y, opacity, true);
        } else if (const ShapeObject* shape = layer.shape()) {
            const auto r = render_object(*shape, width, height);
            if (!r) continue;
            composite(canvas, r->rgba.data(), r->image_width, r->image_height, r->left, r->top, opacity, false);
        }
    }
    return unpremultiply(std::move(canvas));
}

PixelBuffer unpremultiply(PixelBuffer image) {
    const size_t w = image.width;
    parallel_bands(image.height, 64, [&](size_t y0, size_t y1) {
        unpremultiply_rgba(image.data.data() + y0 * w * 4, (y1 - y0) * w);
    });
    return image;
}

std::optional<PixelRect> alpha_bounds(const PixelBuffer& image) {
    if (image.empty() || !image.valid()) return std::nullopt;
    uint32_t x0 = image.width, y0 = image.height, x1 = 0, y1 = 0;
    for (uint32_t y = 0; y < image.height; ++y) {
        const uint8_t* row = image.pixel(0, y);
        uint32_t first = image.width, last = 0;
        for (uint32_t x = 0; x < image.width; ++x) {
            if (row[x * 4 + 3] != 0) {
                first = x;
                break;
            }
        }
        if (first == image.width) continue;
        for (uint32_t x = image.width; x-- > first;) {
            if (row[x * 4 + 3] != 0) {
                last = x;
                break;
            }
        }
        x0 = std::min(x0, first);
        x1 = std::max(x1, last + 1);
        y0 = std::min(y0, y);
        y1 = y + 1;
    }
    if (x1 == 0) return std::nullopt;
    return PixelRect{x0, y0, x1, y1};
}

std::optional<PlacedPixels> render_layer_cropped(const Layer& layer, uint32_t width, uint32_t height) {
    std::vector<Layer> one;
    one.push_back(clone_layer(layer));
    one[0].opacity = 1.0f;
    one[0].visible = true;
    auto flat = flatten_layers(one, width, height);
    if (!flat) return std::nullopt;
    const auto box = alpha_bounds(*flat);
    if (!box) return PlacedPixels{std::move(*flat), 0, 0};
    const uint32_t cw = box->x1 - box->x0, ch = box->y1 - box->y0;
    if (cw == flat->width && ch == flat->height) return PlacedPixels{std::move(*flat), 0, 0};
    PixelBuffer crop(cw, ch);
    for (uint32_t y = 0; y < ch; ++y) std::memcpy(crop.pixel(0, y), flat->pixel(box->x0, box->y0 + y), cw * 4);
    return PlacedPixels{std::move(crop), static_cast<int32_t>(box->x0), static_cast<int32_t>(box->y0)};
}

}  // namespace bw
