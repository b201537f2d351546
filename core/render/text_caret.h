// Caret geometry of a text box being edited on the canvas: where each caret position lies,
// which one is under the pointer, and which one is a line up or down, also when the box is
// turned. A caret index is an index into the box's caret stops; the editor maps it to its
// place in the text.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "core/model/objects.h"
#include "core/render/text_layout.h"

namespace bw {

struct TextBoxMeasure;  // text_box.h

struct TextBoxMetrics {
    std::vector<CaretStop> caret_stops;  // never empty: every line has its end stop
    PointF origin;                       // page position of the text's top-left corner
    uint64_t line_count = 1;             // at least 1
    PointF centre;                       // centre of the whole box, the rotation centre
    float line_height = 0;               // from one line's top to the next line's top
    float angle = 0;                     // degrees, clockwise
};

// `p` turned by `degrees` clockwise about `c`, in the single precision the caret geometry uses.
PointF rotate_about(PointF p, PointF c, float degrees);

// The caret geometry of a text box.
TextBoxMetrics text_box_metrics(const ShapeObject& box);
// The same from the box's layout as `measure_text_box` gave it.
TextBoxMetrics text_box_metrics(const ShapeObject& box, const TextBoxMeasure& m);

// The top and the bottom end of the caret line at `index` (clamped to the last stop).
std::pair<PointF, PointF> caret_rect(const TextBoxMetrics& m, size_t index);

// The caret index nearest to a page point: on the line under it, the stop closest in x.
size_t caret_index_at(const TextBoxMetrics& m, PointF point);

// The caret index `delta` lines up (negative) or down, keeping the column; past the first
// line gives 0, past the last line the end of the text.
size_t caret_vertical_move(const TextBoxMetrics& m, size_t index, int32_t delta);

}  // namespace bw
