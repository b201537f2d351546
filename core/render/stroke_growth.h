// A live pen stroke carried over onto a layer buffer that grew with its notebook page: the
// stroke's snapshot and coverage are rebuilt at the new size with their content moved by
// the growth, so the stroke goes on painting without a seam. Painting is in ink_paint.h.
#pragma once

#include <cstdint>

#include "core/model/document.h"

namespace bw {

// Gives `state` a snapshot and a coverage of width × height whose pixel (x + dx, y + dy) is
// the old (x, y) (parts that fall outside are cut, new parts are transparent and
// uncovered) and moves the stroke origin by (dx, dy). The mask origin is left to the caller.
void grow_stroke_state(StrokeState& state, uint32_t width, uint32_t height, int64_t dx, int64_t dy);

}  // namespace bw
