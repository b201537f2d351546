/*
 * Turns a laid-out text box into page-space caret geometry and answers the editor's queries on it.
 * `text_box_metrics` takes the numbers from the box's measure once; the three query functions read
 * only that snapshot, so it must be built again after the text or the box changes. Stops stay
 * relative to the text block, and each query that deals in page points adds the origin and the
 * turn itself.
 */
#include "core/render/text_caret.h"

#include <cassert>
#include <cmath>

#include "core/base/numeric.h"
#include "core/render/text_box.h"

namespace bw {
namespace {

constexpr float kDegToRad = 0.017453292f;

// The first and last index of the stops on `line`: (0, 0) when none lies there.
std::pair<size_t, size_t> line_span(const std::vector<CaretStop>& stops, uint64_t line) {
    // Layout appends stops line by line, so the stops of one line are contiguous and first..last
    // holds no stop of another line.
    size_t first = 0, last = 0;
    bool found = false;
    for (size_t i = 0; i < stops.size(); ++i) {
        if (stops[i].line != line) continue;
        if (!found) first = i, found = true;
        last = i;
    }
    return {first, found ? last : first};
}

// The index in first..last whose stop, moved by `offset`, is nearest to x; the lower index
// on a tie.
size_t nearest_in(const std::vector<CaretStop>& stops, size_t first, size_t last, float offset, float x) {
    size_t best = first;
    float best_d = std::abs(stops[first].x + offset - x);
    for (size_t i = first + 1; i <= last; ++i) {
        const float d = std::abs(stops[i].x + offset - x);
        if (d < best_d) best = i, best_d = d;
    }
    return best;
}

}  // namespace

PointF rotate_about(PointF p, PointF c, float degrees) {
    const float rad = degrees * kDegToRad;
    const float cs = std::cos(rad), sn = std::sin(rad);
    const float dx = p.x - c.x, dy = p.y - c.y;
    // With y growing downwards this matrix turns clockwise on screen: (1, 0) turned by 90 about
    // (0, 0) goes to (0, 1), below the centre.
    return {c.x + cs * dx - sn * dy, c.y + sn * dx + cs * dy};
}

TextBoxMetrics text_box_metrics(const ShapeObject& box) { return text_box_metrics(box, measure_text_box(box)); }

TextBoxMetrics text_box_metrics(const ShapeObject& box, const TextBoxMeasure& m) {
    const OutlineFont& font = *m.font.handle;
    TextBoxMetrics out;
    out.caret_stops = m.layout.caret_stops;
    // Must stay the same formula as the line advance in `text_scale`, because the block height
    // divided by it gives the line count: 66 / 22 = 3. Rounding absorbs the float error of that
    // division.
    out.line_height = m.size + font.line_gap() * m.size / (font.ascent() - font.descent());
    out.line_count = sat_cast<uint64_t>(std::round(m.layout.block_height / std::fmax(out.line_height, 0.001f)));
    if (out.line_count == 0) out.line_count = 1;
    const float ax = std::round(box.a.x), ay = std::round(box.a.y);
    // The origin lies inside the margin, while the centre below is that of the whole box, margin
    // included.
    out.origin = {ax + m.margin, ay + m.margin};
    out.centre = {ax + m.width / 2, ay + m.height / 2};
    out.angle = box.angle;
    return out;
}

std::pair<PointF, PointF> caret_rect(const TextBoxMetrics& m, size_t index) {
    assert(!m.caret_stops.empty());
    const CaretStop& stop = m.caret_stops[std::min(index, m.caret_stops.size() - 1)];
    const PointF top{stop.x + m.origin.x, static_cast<float>(stop.line) * m.line_height + m.origin.y};
    const PointF bottom{top.x, top.y + m.line_height};
    if (m.angle == 0.0f) return {top, bottom};
    return {rotate_about(top, m.centre, m.angle), rotate_about(bottom, m.centre, m.angle)};
}

size_t caret_index_at(const TextBoxMetrics& m, PointF point) {
    assert(!m.caret_stops.empty());
    // Turning the point back by the box's angle lets the rest work as if the box were upright.
    if (m.angle != 0.0f) point = rotate_about(point, m.centre, -m.angle);
    uint64_t line = sat_cast<uint64_t>(std::floor((point.y - m.origin.y) / std::fmax(m.line_height, 0.001f)));
    line = std::min(line, m.line_count - 1);
    const auto [first, last] = line_span(m.caret_stops, line);
    return nearest_in(m.caret_stops, first, last, m.origin.x, point.x);
}

size_t caret_vertical_move(const TextBoxMetrics& m, size_t index, int32_t delta) {
    assert(!m.caret_stops.empty());
    const size_t i = std::min(index, m.caret_stops.size() - 1);
    // Signed, so that a move above the first line turns negative instead of wrapping.
    const int64_t target = static_cast<int64_t>(m.caret_stops[i].line) + delta;
    if (target < 0) return 0;
    if (static_cast<uint64_t>(target) >= m.line_count) return m.caret_stops.size() - 1;
    const auto [first, last] = line_span(m.caret_stops, static_cast<uint64_t>(target));
    // Both sides are block coordinates here, hence no offset and no turn.
    return nearest_in(m.caret_stops, first, last, 0.0f, m.caret_stops[i].x);
}

}  // namespace bw
