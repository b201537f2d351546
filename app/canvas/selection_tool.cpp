/*
 * Carries a selection drag from its first point to a changed document selection, and draws the
 * outlines on the way. The running drag lives in the app's gesture state, either as two points or
 * as a growing list of lasso points; start fills it, each step extends it, and stop takes it out,
 * builds a page-sized mask and hands that to apply_selection_mask. Drawing reads the same state
 * and the same shape helpers, so the preview follows the shape that stop would build. The finished
 * selection's ants go to the window layer when possible, else into the frame.
 */
#include "app/canvas/selection_tool.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>

#include "app/canvas/marching_ants.h"
#include "app/canvas/selection_shapes.h"
#include "app/commands/command_conventions.h"
#include "core/render/layer_ops.h"
#include "core/render/selection_ops.h"
#include "imgui.h"
#include "imgui_internal.h"

namespace bw {
namespace {

// Shorter drags than this, on both axes, are taken as a slip of the hand.
constexpr float kMinSelectionDrag = 2.0f;
// Ants keep moving: the next frame within this many seconds while any are drawn.
constexpr double kAntsRepaint = 0.04;

bool any_set(const std::vector<uint8_t>& mask) {
    return std::any_of(mask.begin(), mask.end(), [](uint8_t b) { return b != 0; });
}

}  // namespace

void apply_selection_mask(AppState& app, std::vector<uint8_t> mask) {
    Document& doc = app.doc;
    // A mode above 2 is read as 0.
    const auto mode = static_cast<SelectionMode>(app.sel_mode <= 2 ? app.sel_mode : 0);
    // Taking a shape away from no selection leaves no selection.
    if (mode == SelectionMode::Subtract && !doc.selection) return;
    // The old selection is kept for the undo record. The reset is needed because a moved-from
    // optional still counts as holding a value.
    std::optional<SelectionMask> before = std::move(doc.selection);
    doc.selection.reset();
    // A mask of another size than the page is ignored, since its bytes would not line up with the
    // new shape's. The pointer looks into `before`, which therefore must stay in place until the
    // masks are combined.
    const std::vector<uint8_t>* existing =
        before && before->width == doc.width && before->height == doc.height ? &before->mask : nullptr;
    // When the combination gives no mask, the document is left without a selection.
    if (std::optional<std::vector<uint8_t>> combined = combine_selection(existing, std::move(mask), mode))
        set_selection_from_mask(doc, std::move(*combined), doc.width, doc.height);
    // Comes last: by now the document holds the new selection, and `before` can be given away.
    record_selection_change(app, std::move(before));
}

void selection_drag_start(AppState& app, const ToolPointer& p) {
    // A lasso list that is not empty is itself the sign that a lasso drag is running, so the first
    // point is stored at once.
    if (app.sel_shape == static_cast<uint8_t>(SelectionShape::Lasso))
        app.gesture.lasso.assign(1, p.image);
    else
        app.gesture.selection_drag = SelectionDrag{p.image, p.image};
}

void selection_drag(AppState& app, const ToolPointer& p) {
    CanvasGesture& g = app.gesture;
    // Whether a lasso or a two-point drag is running is read from the stored state, not from the
    // shape setting.
    if (g.selection_drag) g.selection_drag->current = p.image;
    if (!g.lasso.empty()) {
        // The page distance is scaled to the screen before the test: at zoom 4 a quarter of a page
        // pixel is enough, at zoom 0.5 it takes two. This keeps the list from filling with points
        // that look alike.
        const PointF last = g.lasso.back();
        // One screen point apart, whatever the zoom.
        if (std::hypot(p.image.x - last.x, p.image.y - last.y) * app.view_zoom >= 1.0f) g.lasso.push_back(p.image);
    }
}

void selection_drag_stop(AppState& app, const ToolPointer& p) {
    CanvasGesture& g = app.gesture;
    const Document& doc = app.doc;
    // Takes the drag out of the gesture state first, so it is over even when it proves too short
    // to use.
    if (std::optional<SelectionDrag> d = std::exchange(g.selection_drag, std::nullopt)) {
        // One long axis is enough: a drag of 1 by 5 goes on, one of 1.5 by 1.5 is dropped and
        // leaves the selection alone.
        if (std::abs(d->current.x - d->start.x) >= kMinSelectionDrag ||
            std::abs(d->current.y - d->start.y) >= kMinSelectionDrag) {
            // Shift counts as it is at the release, not as it was at the start of the drag.
            const bool shift = p.mods.shift;
            if (app.sel_shape == static_cast<uint8_t>(SelectionShape::Round))
                apply_selection_mask(app, ellipse_selection_mask(doc.width, doc.height,
                                                                 selection_drag_ellipse(d->start, d->current, shift)));
            else
                apply_selection_mask(app, rect_selection_mask(doc.width, doc.height,
                                                              selection_drag_rect(d->start, d->current, shift), app.sel_radius));
        }
    }
    if (!g.lasso.empty()) {
        std::vector<PointF> points = std::move(g.lasso);
        // A moved-from vector has no promised content, and a leftover point would read as a lasso
        // still running.
        g.lasso.clear();
        std::vector<uint8_t> mask = lasso_selection_mask(doc.width, doc.height, points);
        // A lasso that covers no pixel centre, such as a single point, must not replace the
        // current selection with an empty one.
        if (any_set(mask)) apply_selection_mask(app, std::move(mask));
    }
}

void selection_click(AppState& app, const ToolPointer&) { deselect_with_undo(app); }

namespace {

// The rectangle being dragged as a closed polyline in window points: 5 points, or with a
// corner radius of more than half a point, quarter arcs of 8 steps at each corner.
size_t rect_outline(const RectF& r, float radius, std::array<PointF, 37>& out) {
    // The radius cannot pass half of either side, so neighbouring arcs meet at most in one point.
    const float rad = std::min({std::max(radius, 0.0f), r.width() / 2, r.height() / 2});
    if (!(rad > 0.5f)) {
        out[0] = {r.left, r.top}, out[1] = {r.right, r.top}, out[2] = {r.right, r.bottom}, out[3] = {r.left, r.bottom};
        out[4] = out[0];
        return 5;
    }
    const PointF centres[4] = {{r.left + rad, r.top + rad}, {r.right - rad, r.top + rad},
                               {r.right - rad, r.bottom - rad}, {r.left + rad, r.bottom - rad}};
    // Start angles in degrees for the top left, top right, bottom right and bottom left corners.
    // With y pointing down, 180 is left and 270 is up, so the arcs run on in one direction and the
    // straight sides appear as the joins between them.
    const float starts[4] = {180, 270, 0, 90};
    size_t n = 0;
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= 8; ++i) {
            // Eight steps of 11.25 make 90 degrees. Nine points for each of four corners plus the
            // closing one fill the 37 places of `out`.
            const float a = (starts[c] + 11.25f * static_cast<float>(i)) * std::numbers::pi_v<float> / 180;
            out[n++] = {centres[c].x + rad * std::cos(a), centres[c].y + rad * std::sin(a)};
        }
    out[n++] = out[0];
    return n;
}

// The rectangles of the windows shown over the canvas's own window that meet `clip`; false
// when a modal window dims everything under it.
bool windows_over(const ImGuiWindow* host, const ScreenRect& clip, std::vector<ScreenRect>& out) {
    const ImGuiWindow* root = host->RootWindow;
    bool above = false;
    for (const ImGuiWindow* w : GImGui->Windows) {  // back to front
        // Windows listed before the canvas's root lie under it and cannot cover the ants, so
        // collecting starts after it.
        if (w == root) {
            above = true;
            continue;
        }
        // Windows that share the canvas's root are part of the same window and are not treated as
        // covers.
        if (!above || !w->Active || w->Hidden || w->RootWindow == root) continue;
        if (w->Flags & ImGuiWindowFlags_Modal) return false;
        const ImRect r = w->Rect();
        if (r.Max.x <= clip.min.x || r.Min.x >= clip.max.x || r.Max.y <= clip.min.y || r.Min.y >= clip.max.y) continue;
        out.push_back({{r.Min.x, r.Min.y}, {r.Max.x, r.Max.y}});
    }
    return true;
}

// The selection's outline as ants over the finished frame: the window layer draws them
// again as they move without a frame of the whole interface. Under a modal window, or
// without a window layer, they are drawn with the frame, which then comes again.
bool show_selection_ants(const AppState& app, CanvasPainter& painter, PointF offset) {
    ImGuiWindow* host = ImGui::GetCurrentWindowRead();
    // False tells the caller to draw the outline into the frame itself.
    if (!painter.fx || !host || ImGui::GetTopMostPopupModal()) return false;
    // Worked out once and shared with the callback, which runs after this function has returned;
    // between frames only the phase and the covering windows are worked out again.
    auto pieces = std::make_shared<const std::vector<AntPiece>>(
        selection_outline_pieces(*app.doc.selection, painter.view, offset));
    const ScreenRect clip = painter.canvas;
    const AppState* a = &app;
    // The callback holds the app and the host window by plain pointer, so both must outlive the
    // overlay.
    painter.fx->live_overlay = LiveOverlay{[pieces, clip, host, a](ImDrawList& list) {
                                               std::vector<ScreenRect> covers;
                                               if (!windows_over(host, clip, covers)) return;
                                               list.PushClipRect(ImVec2(clip.min.x, clip.min.y),
                                                                 ImVec2(clip.max.x, clip.max.y), true);
                                               // The phase comes from the time of drawing, not from
                                               // painter.time; a fixed time would leave the ants
                                               // standing still between frames.
                                               draw_outline_pieces(&list, *pieces, clip,
                                                                   marching_ants_phase(frame_time_now(*a)), covers);
                                               list.PopClipRect();
                                           },
                                           kAntsRepaint};
    return true;
}

}  // namespace

void draw_selection_overlays(AppState& app, CanvasPainter& painter) {
    const CanvasGesture& g = app.gesture;
    const CanvasView& view = painter.view;
    const float phase = marching_ants_phase(painter.time);
    bool drawn = false;
    if (app.doc.selection) {
        // While selected content floats, its outline is shifted by the same offset.
        const PointF offset = g.floating ? g.floating->offset : PointF{};
        // `drawn` stays false when the window layer takes the ants over, so they alone do not ask
        // for another full frame.
        if (!show_selection_ants(app, painter, offset)) {
            draw_selection_outline(painter.draw, *app.doc.selection, view, offset, painter.canvas, phase);
            drawn = true;
        }
    }
    if (!g.lasso.empty()) {
        std::vector<PointF> pts;
        pts.reserve(g.lasso.size() + 1);
        for (const PointF& p : g.lasso) pts.push_back(view.to_screen(p));
        // Repeats the first point, so the preview shows the closing edge that the mask will have.
        // The reserve above leaves room for it.
        pts.push_back(pts.front());
        draw_marching_ants(painter.draw, pts, phase, painter.canvas);
        drawn = true;
    }
    if (g.selection_drag) {
        const SelectionDrag& d = *g.selection_drag;
        if (app.sel_shape == static_cast<uint8_t>(SelectionShape::Round)) {
            const SelectionEllipse e = selection_drag_ellipse(d.start, d.current, painter.mods.shift);
            // 96 steps of 3.75 degrees, plus a last point that falls on the first and closes the
            // outline.
            std::array<PointF, 97> pts;
            for (size_t i = 0; i < pts.size(); ++i) {
                const float a = static_cast<float>(i) * 2 * std::numbers::pi_v<float> / 96;
                pts[i] = view.to_screen({e.centre.x + e.rx * std::cos(a), e.centre.y + e.ry * std::sin(a)});
            }
            draw_marching_ants(painter.draw, pts, phase, painter.canvas);
        } else {
            const RectF r = selection_drag_rect(d.start, d.current, painter.mods.shift);
            const PointF a = view.to_screen({r.left, r.top}), b = view.to_screen({r.right, r.bottom});
            std::array<PointF, 37> pts;
            // The outline is in window points while the setting is in page pixels: a radius of 10
            // at zoom 2 is drawn as 20.
            const size_t n = rect_outline(RectF{a.x, a.y, b.x, b.y}, app.sel_radius * view.zoom, pts);
            draw_marching_ants(painter.draw, std::span<const PointF>(pts.data(), n), phase, painter.canvas);
        }
        drawn = true;
    }
    if (drawn) painter.repaint_within(kAntsRepaint);
}

}  // namespace bw
