// Freehand ink: the round pen dab with its one-pixel soft edge, the Pen, Marker and Pencil
// models and their response to pressure, the dabs of a segment, and the replay of a layer's
// strokes. Live drawing and replay run the same arithmetic, so a replayed layer matches
// the live one bit for bit. The pixel eraser is in pixel_eraser.h.
#pragma once

#include <cstdint>
#include <optional>

#include "core/model/document.h"

namespace bw {

// Coordinates: a stroke point (x, y) lies on target pixel column x − ox, row y − oy. Live
// drawing on the layer image passes (−at.x, −at.y).

// A fresh painting state for `stroke`, with `target` as its snapshot (the whole layer image
// when drawing live) and the canvas position of the stroke origin for selection look-ups.
StrokeState begin_stroke_state(const Stroke& stroke, const PixelBuffer& target, int32_t mask_origin_x = 0,
                               int32_t mask_origin_y = 0);
// The same with the target's pixels shared instead of copied: a live stroke takes the layer's
// buffer just before it is copied for writing, so the snapshot costs nothing.
StrokeState begin_stroke_state(const Stroke& stroke, SharedPixels target, int32_t mask_origin_x = 0,
                               int32_t mask_origin_y = 0);

// Radius and strength of one dab of the state's pen at pressure p; a strength of 0 or
// below paints nothing.
struct DabShape {
    float radius = 0;
    float strength = 0;
};
DabShape pen_dab_shape(const StrokeState& state, float pressure);

// Paints one round dab: raises the stroke's coverage under it and recomposites those pixels
// from the snapshot. Returns the rectangle of pixels covered by the dab's square, or nothing
// when it misses the target or the target's size differs from the snapshot's.
std::optional<DirtyRect> paint_dab(StrokeState& state, PixelBuffer& target, int64_t ox, int64_t oy, PointF point,
                                   float radius, float strength, const SelectionMask* mask);

// The first dab of a stroke, at the state's last point with full strength.
std::optional<DirtyRect> paint_first_dab(StrokeState& state, PixelBuffer& target, int64_t ox, int64_t oy,
                                         const SelectionMask* mask);

// Paints the dabs from the state's last point to `point`, not repeating the start, then
// moves the last point and pressure there. Returns the joined rectangle of the dabs.
std::optional<DirtyRect> paint_segment(StrokeState& state, PixelBuffer& target, int64_t ox, int64_t oy,
                                       PointF point, float pressure, const SelectionMask* mask);

// The pixels that `strokes` paint, replayed in order onto a transparent image of
// max(width, 1) × max(height, 1). Bands of rows are replayed on the thread pool; the bytes
// are those of one pass over the whole image.
PixelBuffer render_ink(const StrokeList& strokes, uint32_t width, uint32_t height);

// Replays `strokes` over the part `region` of `image` only, after clearing it: the pixels
// there become exactly those of render_ink at the image's size; the others are untouched.
void render_ink_region(const StrokeList& strokes, PixelBuffer& image, const DirtyRect& region);

// The extent of a stroke's points in stroke coordinates; points that are not a number are
// left out. Empty (min above max) when no point counts.
struct PointBounds {
    float min_x, min_y, max_x, max_y;
};
PointBounds stroke_point_bounds(const Stroke& stroke);

// The page rectangle (in layer pixels, clamped to width × height) that a stroke can touch
// when replayed; nothing when it lies outside.
std::optional<DirtyRect> stroke_replay_box(const Stroke& stroke, uint32_t width, uint32_t height);

}  // namespace bw
