/*
 * Connects the Text tool's pointer events to the session functions and draws the overlay of the
 * box being edited. The handlers pass on the page point, time and, where it matters, Shift.
 * draw_text_editing builds a shown copy of the box with any composition inserted, gets its
 * metrics, reports the caret's place to the input method, then paints frame, selection and caret
 * in that order. Geometry is worked out in page points and mapped to the screen last.
 */
#include "app/canvas/text_tool.h"

#include <algorithm>
#include <cmath>

#include "app/canvas/layer_textures.h"
#include "app/canvas/text_session.h"
#include "core/base/utf8.h"
#include "core/render/text_box.h"
#include "imgui.h"

namespace bw {
namespace {

PointF turned(PointF p, const TextBoxMetrics& m) { return m.angle == 0.0f ? p : rotate_about(p, m.centre, m.angle); }

ImVec2 im(PointF p) { return ImVec2(p.x, p.y); }

// What the overlay draws over: the edited box with the text being composed in place of the
// selection, the caret after it, and the selection (none while composing).
struct ShownBox {
    ShapeObject box;
    size_t caret = 0, sel0 = 0, sel1 = 0;
};

// Works on a copy, so composing text never reaches the stored box. With "hello", 1 to 3 selected
// and "xyz" composed, the copy reads "hxyzlo" and the caret is at 4.
ShownBox shown_box(const ShapeObject& box, const TextEditSession& s) {
    ShownBox out{box, 0, 0, 0};
    const size_t length = utf8_length(box.text);
    const auto [sel0, sel1] = text_selection(s, length);
    if (s.composition.empty()) {
        out.caret = std::min(s.caret, length);
        out.sel0 = sel0;
        out.sel1 = sel1;
        return out;
    }
    const size_t b0 = utf8_offset(box.text, sel0), b1 = utf8_offset(box.text, sel1);
    out.box.text.replace(b0, b1 - b0, s.composition);
    // Equal ends leave text_selection_quads nothing to highlight.
    out.caret = out.sel0 = out.sel1 = sel0 + utf8_length(s.composition);
    return out;
}

}  // namespace

void text_drag_start(AppState& app, const ToolPointer& p) { begin_text_editing_at(app, p.image, p.mods.shift, p.time); }
void text_drag(AppState& app, const ToolPointer& p) { text_selection_drag(app, p.image, p.time); }
void text_drag_stop(AppState& app, const ToolPointer&) { text_selection_stop(app); }
void text_click(AppState& app, const ToolPointer& p) { text_tool_click(app, p.image, p.mods.shift, p.time); }

void text_double_click(AppState& app, const ToolPointer& p) {
    // The word is found from the session's caret, not from the pointer's position.
    if (app.text_edit) select_word_at_caret(app, p.time);
}

void move_tool_double_click(AppState& app, const ToolPointer& p) { edit_text_from_move_tool(app, p.image, p.time); }

bool text_caret_visible(double time, double last_edit) {
    // The first test keeps the caret steady while the user types. After an edit at 10.0 it shows
    // at 10.4; at 10.6 floor(21.2) is odd and hides it; at 11.2 floor(22.4) is even and shows it.
    return time - last_edit < 0.5 || static_cast<int64_t>(std::floor(time * 2)) % 2 == 0;
}

std::vector<std::array<PointF, 4>> text_selection_quads(const TextBoxMetrics& m, size_t start, size_t end) {
    std::vector<std::array<PointF, 4>> out;
    const std::vector<CaretStop>& stops = m.caret_stops;
    // Needs at least one caret stop. An empty range returns no quads.
    end = std::min(end, stops.size() - 1);
    for (size_t i = start; i < end;) {
        // The stops of this line within the selection: i .. j.
        const uint64_t line = stops[i].line;
        size_t j = i;
        while (j < end && stops[j + 1].line == line) ++j;
        float x1 = stops[j].x;
        if (j < end) x1 += 0.3f * m.line_height;  // the line break is selected too
        const float top = m.origin.y + static_cast<float>(line) * m.line_height;
        const float bottom = top + m.line_height;
        const float left = m.origin.x + stops[i].x, right = m.origin.x + x1;
        out.push_back({turned({left, top}, m), turned({right, top}, m), turned({right, bottom}, m),
                       turned({left, bottom}, m)});
        i = j + 1;
    }
    return out;
}

void draw_text_editing(AppState& app, CanvasPainter& painter) {
    const ShapeObject* box = edited_text(app);
    if (!box) return;
    const ShownBox shown = shown_box(*box, *app.text_edit);
    // Laid out once for the layer's picture already, unless a hovered font shows instead.
    const TextBoxMeasure* kept = text_picture_measure(app, app.text_edit->layer, shown.box);
    const TextBoxMetrics m = kept ? text_box_metrics(shown.box, *kept) : text_box_metrics(shown.box);
    const CanvasView& view = painter.view;
    const auto [caret_top, caret_bottom] = caret_rect(m, shown.caret);
    const PointF top = view.to_screen(caret_top), bottom = view.to_screen(caret_bottom);
    if (painter.fx) {
        // An input method shows what it composes beside the caret.
        const float h = std::max(std::abs(bottom.y - top.y), 1.0f);
        // In a turned box the caret's top may lie below or right of its bottom on screen, so the
        // smaller coordinates are taken; the height is kept at 1 or more.
        painter.fx->requests.text_input_spot =
            TextInputSpot{std::min(top.x, bottom.x), std::min(top.y, bottom.y), 1.0f, h};
    }
    ImDrawList* draw = painter.draw;
    // The input spot is requested before this return, so it is set even without a draw list.
    if (!draw) return;

    if (const auto it = app.layer_rects.find(app.text_edit->layer); it != app.layer_rects.end()) {
        const RectF& r = it->second.rect;
        const PointF a = view.to_screen({r.left, r.top}), b = view.to_screen({r.right, r.bottom});
        // The frame lies one unit outside the layer's rectangle, clear of its content.
        draw->AddRect(ImVec2(a.x - 1, a.y - 1), ImVec2(b.x + 1, b.y + 1), IM_COL32(0x50, 0xA0, 0xFF, 255), 0.0f, 0,
                      1.0f);
    }
    // #1C385A over the page with 90 of 255 coverage, as a premultiplied colour would add it.
    const ImU32 highlight = IM_COL32(79, 159, 255, 90);
    for (const auto& q : text_selection_quads(m, shown.sel0, shown.sel1))
        draw->AddQuadFilled(im(view.to_screen(q[0])), im(view.to_screen(q[1])), im(view.to_screen(q[2])),
                            im(view.to_screen(q[3])), highlight);
    if (text_caret_visible(painter.time, app.text_edit->last_edit)) {
        // A white line over a wider black one stays visible on both light and dark pictures.
        draw->AddLine(im(top), im(bottom), IM_COL32(0, 0, 0, 255), 3.0f);
        draw->AddLine(im(top), im(bottom), IM_COL32_WHITE, 1.5f);
    }
    // The caret changes every half second, so repainting at twice that rate catches each phase.
    painter.repaint_within(0.25);
}

}  // namespace bw
