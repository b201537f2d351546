/*
 * Stacks layers into one picture by integer source-over on a premultiplied canvas, and converts to
 * straight alpha only at the end. Whole-page flattening and single-pixel sampling share
 * compose_onto, which turns page positions into canvas positions, and composite, which clips each
 * source and hands its rows to blend_row. The remaining functions scan or cut finished images, and
 * render_layer_cropped chains them: flatten one layer, find its painted box, crop to it.
 */
#include "core/render/flatten.h"

#include <algorithm>
#include <cstring>

#include "core/base/numeric.h"
#include "core/base/thread_pool.h"
#include "core/render/shape_render.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace bw {

namespace {

constexpr uint32_t kMaxCanvasWidth = 536870911;

// x / 255 rounded to nearest, exact for every product of two bytes.
inline uint32_t div255(uint32_t x) {
    // The added 128 rounds to nearest: 127 gives 255 >> 8 = 0, while 128 gives (256 + 1) >> 8 = 1.
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// Source-over of one row of n pixels onto premultiplied `d`, the opacity (0..255) multiplied
// into the source. Straight sources are premultiplied first, rounding down. Written without
// branches: a transparent source leaves the destination as it is and an opaque one replaces
// it by the same arithmetic, so the loop runs at one speed whatever the picture holds.
template <bool kStraight, bool kFullOpacity>
void blend_row(uint8_t* __restrict d, const uint8_t* __restrict s, size_t n, uint32_t opacity) {
    size_t i = 0;
#ifdef __SSE2__
    // Four pixels at a time in 16-bit lanes, with the same integer arithmetic as below:
    // x / 255 rounded is (y + (y >> 8)) >> 8 with y = x + 128, and (c × a + 127) div 255 is
    // the high half of t × 0x8081 shifted right by 7 (exact for every t below 2^16).
    const __m128i zero = _mm_setzero_si128();
    // Set from the highest lane down, so the -1 entries select lanes 3 and 7, the alphas of the
    // two pixels. Premultiplying must keep those lanes, or alpha would be multiplied by itself.
    const __m128i alpha_lanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i c127 = _mm_set1_epi16(127), c128 = _mm_set1_epi16(128), c255 = _mm_set1_epi16(255);
    const __m128i op = _mm_set1_epi16(static_cast<int16_t>(opacity));
    // The largest input, 255 × 255, peaks at 65025 + 128 + 254 = 65407, so the unsigned 16-bit
    // lanes do not overflow.
    const auto div255x8 = [&](__m128i x) {
        const __m128i y = _mm_add_epi16(x, c128);
        return _mm_srli_epi16(_mm_add_epi16(y, _mm_srli_epi16(y, 8)), 8);
    };
    // Copies each pixel's alpha lane over its four lanes, so that one multiply serves colour and
    // alpha alike.
    const auto alphas = [](__m128i v) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF); };
    const auto blend2 = [&](__m128i src, __m128i dst) {
        if constexpr (kStraight) {
            const __m128i t = _mm_add_epi16(_mm_mullo_epi16(src, alphas(src)), c127);
            const __m128i q = _mm_srli_epi16(_mm_mulhi_epu16(t, _mm_set1_epi16(static_cast<int16_t>(0x8081))), 7);
            src = _mm_or_si128(_mm_andnot_si128(alpha_lanes, q), _mm_and_si128(alpha_lanes, src));
        }
        if constexpr (!kFullOpacity) src = div255x8(_mm_mullo_epi16(src, op));
        // The inverse must come from the alpha after opacity is applied; otherwise a half-faded
        // opaque source would still erase everything below it.
        const __m128i inv = _mm_sub_epi16(c255, alphas(src));
        return _mm_add_epi16(src, div255x8(_mm_mullo_epi16(dst, inv)));
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i * 4));
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i * 4));
        const __m128i lo = blend2(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero));
        const __m128i hi = blend2(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero));
        // Saturating pack: the min(255, …) of the scalar loop.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i * 4), _mm_packus_epi16(lo, hi));
    }
#endif
    // The vector loop leaves at most three pixels for the scalar loop; without SSE2, i is still 0
    // and the scalar loop does the whole row.
    d += i * 4;
    s += i * 4;
    for (; i < n; ++i, d += 4, s += 4) {
        uint32_t sa = s[3], sr = s[0], sg = s[1], sb = s[2];
        if constexpr (kStraight) {
            sr = (sr * sa + 127) / 255;
            sg = (sg * sa + 127) / 255;
            sb = (sb * sa + 127) / 255;
        }
        if constexpr (!kFullOpacity) {
            sr = div255(sr * opacity);
            sg = div255(sg * opacity);
            sb = div255(sb * opacity);
            sa = div255(sa * opacity);
        }
        const uint32_t inv = 255 - sa;
        // The clamp matters only when a colour exceeds its own alpha. With proper premultiplied
        // input the sum cannot pass sa + (255 - sa) = 255, which is also why the alpha below needs
        // no clamp.
        d[0] = static_cast<uint8_t>(std::min<uint32_t>(255, sr + div255(d[0] * inv)));
        d[1] = static_cast<uint8_t>(std::min<uint32_t>(255, sg + div255(d[1] * inv)));
        d[2] = static_cast<uint8_t>(std::min<uint32_t>(255, sb + div255(d[2] * inv)));
        d[3] = static_cast<uint8_t>(sa + div255(d[3] * inv));
    }
}

// Source-over of `src` (w × h RGBA8; straight when `straight`, else premultiplied) at (x, y)
// onto the premultiplied canvas, with the opacity (0..255) multiplied into the source.
void composite(PixelBuffer& canvas, const uint8_t* src, uint32_t w, uint32_t h, int64_t x, int64_t y,
               uint32_t opacity, bool straight) {
    // Clips the source to the canvas in 64 bits, so negative positions are fine. With x = -5, w =
    // 20 and a canvas 10 wide, columns 0 to 9 are painted, starting from source column 5.
    const int64_t cx0 = std::max<int64_t>(x, 0), cy0 = std::max<int64_t>(y, 0);
    const int64_t cx1 = std::min<int64_t>(x + w, canvas.width), cy1 = std::min<int64_t>(y + h, canvas.height);
    if (cx1 <= cx0 || cy1 <= cy0 || opacity == 0) return;
    const size_t run = static_cast<size_t>(cx1 - cx0);
    // The variant is chosen once per layer, which keeps these tests out of the pixel loop.
    const auto blend = straight ? (opacity == 255 ? blend_row<true, true> : blend_row<true, false>)
                                : (opacity == 255 ? blend_row<false, true> : blend_row<false, false>);
    // Each canvas row belongs to a single band, so bands share only data they read and need no
    // lock.
    parallel_bands(static_cast<size_t>(cy1 - cy0), 16, [&](size_t r0, size_t r1) {
        for (size_t r = r0; r < r1; ++r) {
            const int64_t cy = cy0 + static_cast<int64_t>(r);
            uint8_t* d = canvas.pixel(static_cast<uint32_t>(cx0), static_cast<uint32_t>(cy));
            const uint8_t* s = src + (static_cast<size_t>(cy - y) * w + static_cast<size_t>(cx0 - x)) * 4;
            blend(d, s, run, opacity);
        }
    });
}

// The visible layers composed onto a premultiplied canvas that shows the part of the page
// from (x0, y0) of the canvas's size; shapes render at the page size as when flattened whole.
void compose_onto(PixelBuffer& canvas, const std::vector<Layer>& layers, uint32_t width, uint32_t height,
                  int64_t x0, int64_t y0) {
    // Vector order is stacking order: each later layer is blended over the result of the earlier
    // ones, so this loop cannot be reordered or run in parallel.
    for (const Layer& layer : layers) {
        if (!layer.visible) continue;
        // Only NaN differs from itself; it becomes opacity 0, which composite skips. An opacity of
        // 0.2 becomes 51.
        const uint32_t opacity = round_to_byte(clamp01(layer.opacity != layer.opacity ? 0.0f : layer.opacity) * 255.0f);
        if (const PixelContent* px = layer.pixels()) {
            const PixelBuffer& p = *px->pixels;
            if (p.empty() || !p.valid()) continue;
            // Subtracting the canvas origin moves page positions onto the canvas: a layer at x =
            // 100 sampled at x0 = 130 lands at -30, so composite reads its column 30. Stored
            // pixels are straight, whereas rendered shapes are passed as premultiplied.
            composite(canvas, p.data.data(), p.width, p.height, px->x - x0, px->y - y0, opacity, true);
        } else if (const ShapeObject* shape = layer.shape()) {
            const auto r = render_object(*shape, width, height);
            if (!r) continue;
            composite(canvas, r->rgba.data(), r->image_width, r->image_height, r->left - x0, r->top - y0, opacity,
                      false);
        }
    }
}

}  // namespace

std::optional<PixelBuffer> flatten_layers(const std::vector<Layer>& layers, uint32_t width, uint32_t height) {
    if (width == 0 || height == 0 || width > kMaxCanvasWidth) return std::nullopt;
    PixelBuffer canvas(width, height);
    compose_onto(canvas, layers, width, height, 0, 0);
    return unpremultiply(std::move(canvas));
}

std::optional<Rgba> flatten_pixel(const std::vector<Layer>& layers, uint32_t width, uint32_t height, uint32_t x,
                                  uint32_t y) {
    if (width == 0 || height == 0 || width > kMaxCanvasWidth || x >= width || y >= height) return std::nullopt;
    // A canvas of one pixel goes through the same blend arithmetic as the full page, so the
    // sampled colour agrees with flatten_layers without composing the rest. Shapes are still
    // rendered whole for each call.
    PixelBuffer canvas(1, 1);
    compose_onto(canvas, layers, width, height, x, y);
    unpremultiply_rgba(canvas.data.data(), 1);
    return Rgba{canvas.data[0], canvas.data[1], canvas.data[2], canvas.data[3]};
}

// Works in place on its by-value parameter; callers that move their buffer in avoid a copy.
PixelBuffer unpremultiply(PixelBuffer image) {
    const size_t w = image.width;
    parallel_bands(image.height, 64, [&](size_t y0, size_t y1) {
        unpremultiply_rgba(image.data.data() + y0 * w * 4, (y1 - y0) * w);
    });
    return image;
}

std::optional<PixelRect> alpha_bounds(const PixelBuffer& image) {
    if (image.empty() || !image.valid()) return std::nullopt;
    // Starts as an inverted, empty box that the first painted row replaces. x1 and y1 are
    // exclusive: painted columns 3 to 7 give x0 = 3 and x1 = 8.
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
        // The test runs before the decrement, so x goes from width - 1 down to first. It stops
        // there at the latest, as that pixel is known to be painted.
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
    // A painted pixel makes x1 at least 1, so 0 means that every row was empty.
    if (x1 == 0) return std::nullopt;
    return PixelRect{x0, y0, x1, y1};
}

bool any_alpha(const RgbaView& view) {
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const size_t row_bytes = size_t{view.width} * 4;
    for (uint32_t y = 0; y < view.height; ++y) {
        const uint8_t* row = view.row(y);
        size_t i = 0;
        // Collects the bits of one row and tests them once at its end, so a painted pixel ends the
        // search after its row. A row of 21 pixels, 84 bytes, takes one step of 64, one of 16 and
        // one single pixel.
        __m128i seen = _mm_setzero_si128();
        for (; i + 64 <= row_bytes; i += 64) {
            const __m128i* p = reinterpret_cast<const __m128i*>(row + i);
            seen = _mm_or_si128(seen, _mm_or_si128(_mm_or_si128(_mm_loadu_si128(p), _mm_loadu_si128(p + 1)),
                                                   _mm_or_si128(_mm_loadu_si128(p + 2), _mm_loadu_si128(p + 3))));
        }
        for (; i + 16 <= row_bytes; i += 16)
            seen = _mm_or_si128(seen, _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i)));
        // All 16 compare bits are set only when every gathered alpha is zero; the mask drops
        // colour bytes, which may be nonzero under zero alpha.
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(seen, alpha), _mm_setzero_si128())) != 0xFFFF) return true;
        for (; i < row_bytes; i += 4)
            if (row[i + 3] != 0) return true;
    }
    return false;
}

// The rectangle must lie inside the image with its ends not before its starts, because the sizes
// are unsigned differences. Rows are copied singly as the two widths may differ.
PixelBuffer crop_pixels(const PixelBuffer& image, const PixelRect& r) {
    PixelBuffer out(r.x1 - r.x0, r.y1 - r.y0);
    for (uint32_t y = r.y0; y < r.y1; ++y)
        std::memcpy(out.pixel(0, y - r.y0), image.pixel(r.x0, y), static_cast<size_t>(out.width) * 4);
    return out;
}

std::optional<PlacedPixels> render_layer_cropped(const Layer& layer, uint32_t width, uint32_t height) {
    std::vector<Layer> one;
    // Works on a clone, so forcing full opacity and visibility leaves the caller's layer untouched
    // and a hidden or faded layer still renders in full.
    one.push_back(clone_layer(layer));
    one[0].opacity = 1.0f;
    one[0].visible = true;
    auto flat = flatten_layers(one, width, height);
    if (!flat) return std::nullopt;
    const auto box = alpha_bounds(*flat);
    // A layer with nothing painted yields the whole transparent page at (0, 0); only a failed
    // flatten gives no result.
    if (!box) return PlacedPixels{std::move(*flat), 0, 0};
    const uint32_t cw = box->x1 - box->x0, ch = box->y1 - box->y0;
    if (cw == flat->width && ch == flat->height) return PlacedPixels{std::move(*flat), 0, 0};
    return PlacedPixels{crop_pixels(*flat, *box), static_cast<int32_t>(box->x0), static_cast<int32_t>(box->y0)};
}

}  // namespace bw
