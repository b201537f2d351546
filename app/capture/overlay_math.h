// The arithmetic of the capture windows, apart from their drawing: the countdown's digit
// and size, the rectangle a drag on the frozen screen chooses, the image pixel under the
// pointer, the loupe's place and cells, and the crop of a chosen area.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/state/capture_types.h"
#include "app/widgets/picker_colour.h"
#include "core/model/objects.h"
#include "core/render/vector_path.h"

namespace bw {

// An area of an image in pixels.
struct AreaRect {
    uint32_t x = 0, y = 0, w = 0, h = 0;
    bool operator==(const AreaRect&) const = default;
};

struct CountdownFace {
    uint32_t digit = 0;  // whole seconds left
    float size = 0;      // points: 170 as each second begins, shrinking to 110
};

// The countdown for `remaining` > 0 seconds.
CountdownFace countdown_face(double remaining);

// The rectangle spanned by the two points, clamped to `bounds`.
RectF drag_rectangle(PointF a, PointF b, const RectF& bounds);

// The area in image pixels (W × H image shown over `panel`) that a drag from `start` to
// `end` chooses; nothing when the drag is too small to mean an area (under 4 points a side)
// or the panel has no size.
std::optional<AreaRect> drag_to_pixels(const RectF& panel, PointF start, PointF end, uint32_t W, uint32_t H);

// The "{w} × {h}" size label of a selection on the panel, in image pixels.
std::string selection_size_label(const RectF& selection, const RectF& panel, uint32_t W, uint32_t H);

// The image pixel under the pointer, or nothing when the pointer is off the image.
std::optional<std::pair<uint32_t, uint32_t>> pixel_under(const RectF& panel, PointF p, uint32_t W, uint32_t H);

// Top-left corner of the 252 × 296 loupe beside the pointer, kept inside the panel.
PointF loupe_origin(const RectF& panel, PointF p);

// Packed R, G, B, A (R in the lowest byte) of the image pixel the loupe cell (i, j) of 21 × 21
// shows around (px, py); opaque RGB 20, 20, 20 off the image.
uint32_t loupe_cell_colour(const RgbaImage& image, uint32_t px, uint32_t py, int i, int j);

// The part of the image inside the rectangle, cut to the image.
RgbaImage crop_image(const RgbaImage& image, AreaRect r);

// Sets every pixel's alpha to 255.
void make_opaque(RgbaImage& image);

}  // namespace bw
