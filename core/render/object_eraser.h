// The object eraser: deletes whole drawing strokes of an ink layer, or a whole shape layer,
// where the pointer passes, and repaints ink from the strokes that remain. One undo step per
// gesture, taken just before its first deletion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/model/document.h"

namespace bw {

// Canvas positions from `from` to `to`, both included, at most half the radius (and at
// least one pixel) apart.
std::vector<PointF> eraser_sample_points(PointF from, PointF to, float radius);

// Indexes, in stroke order, of the drawing strokes of an ink layer that a disc of `radius`
// around one of the canvas `samples` touches where the layer still shows pixels. Eraser
// strokes are never hit. Empty for a layer without ink.
std::vector<size_t> find_hit_strokes(const Layer& layer, const std::vector<PointF>& samples, float radius);

// Removes the strokes at `indexes` (ascending), keeping the order of the others.
void remove_strokes(StrokeList& strokes, const std::vector<size_t>& indexes);

// True when (x, y) lies inside `image`, within `radius` of (cx, cy), with alpha other than 0.
bool stroke_pixel_hit(const PixelBuffer& image, int64_t x, int64_t y, int64_t cx, int64_t cy, float radius);

// One pointer movement of the object eraser from `from` to `to` (canvas positions) on the
// layer of the open erase gesture. Removes the strokes or the shape layer it touches, takes
// the gesture's undo snapshot before the first deletion, and reports through `message`:
// a pixel layer without ink gets a notice once per gesture; a deleted shape is named and
// ends the gesture. Does nothing without an open gesture or when its layer is gone.
void erase_objects(Document& doc, PointF from, PointF to, float eraser_size);

}  // namespace bw
