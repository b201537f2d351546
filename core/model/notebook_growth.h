// Growth of a notebook page: the page widens to the right and downward, and to the left or
// upward by moving all content, so that page coordinates stay non-negative. Limits keep a
// page within 16,384 px a side and 100 MiB of RGBA pixels. Images never grow here.
#pragma once

#include <cstdint>

#include "core/base/result.h"
#include "core/model/document.h"

namespace bw {

inline constexpr int64_t kNotebookMaxSide = 16384;
inline constexpr int64_t kNotebookMaxPixels = 26'214'400;  // 100 MiB of RGBA

// How far the content moved right and down.
struct GrowShift {
    int64_t dx = 0, dy = 0;
    bool operator==(const GrowShift&) const = default;
};

// Grows a notebook so that the page rectangle x0, y0, x1, y1 fits with room to spare, and
// returns the shift of the content ((0, 0) when nothing moved or for an image). Fails, with
// the localised reason also stored in `message`, when the page would pass a limit; the
// document is then unchanged. Records no undo step.
Result<GrowShift> grow_notebook_canvas(Document& doc, int64_t x0, int64_t y0, int64_t x1, int64_t y1);

}  // namespace bw
