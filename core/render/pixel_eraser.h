// The pixel eraser: round dabs that lower alpha with a soft outer ring, the eraser stroke
// of an ink layer replayed, and the document-level eraser of a gesture. Within one gesture
// (or one replayed eraser stroke) a pixel is erased only as far as its strongest dab asks.
#pragma once

#include <cstdint>
#include <optional>

#include "core/model/document.h"

namespace bw {

// Eraser radius for a diameter: never under half a pixel.
inline float eraser_radius(float size) {
    const float r = size * 0.5f;
    return r > 0.5f ? r : 0.5f;  // also turns NaN into 0.5
}

// An eraser state remembering `image`'s alpha, with no strength yet.
EraserState make_eraser_state(const PixelBuffer& image);
// The same, reusing the state's buffers.
void reset_eraser_state(EraserState& state, const PixelBuffer& image);

// Lowers alpha within `radius` of `point` (stroke coordinates, pixel x − ox): fully within
// 0.7 × radius, fading linearly to nothing at the radius; colour bytes stay. With a state of
// the target's size the pixel ends at the strongest erasure of the gesture, otherwise each
// dab erases the current alpha. Pixels whose canvas position (pixel + offset + mask origin)
// is unselected in `mask` stay. Returns the dab's rectangle, or nothing when it misses.
std::optional<DirtyRect> erase_dab(PixelBuffer& target, int64_t ox, int64_t oy, PointF point, float radius,
                                   float strength, const SelectionMask* mask, int64_t mask_origin_x,
                                   int64_t mask_origin_y, EraserState* state);

// The dabs from `from` to `to` spaced a quarter radius apart (at least half a pixel), not
// repeating `from`. Returns their joined rectangle.
std::optional<DirtyRect> erase_segment(PixelBuffer& target, int64_t ox, int64_t oy, PointF from, PointF to,
                                       float radius, float strength, const SelectionMask* mask,
                                       int64_t mask_origin_x, int64_t mask_origin_y, EraserState* state);

// Replays one eraser stroke onto `target` with a state made from it beforehand.
void replay_eraser_stroke(const Stroke& stroke, PixelBuffer& target, int64_t ox, int64_t oy, EraserState& state);

enum class EraseMode { Single, Segment };

// Erases on the layer of the document's open erase gesture: one dab at `to` (Single) or the
// dabs from `from` to `to` (Segment), in the coordinates of the gesture's eraser stroke,
// clipped to the selection. Joins the rectangle into `dirty` and returns the joined one;
// nothing when no gesture is open, its layer is gone or is a shape, or no pixel was reached.
std::optional<DirtyRect> erase_pixels(Document& doc, EraseMode mode, PointF from, PointF to, float size,
                                      float strength);

}  // namespace bw
