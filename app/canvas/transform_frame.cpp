/*
 * Turns a frame's pointer gestures into changes of the open transform, then picks the cursor and
 * draws the outline and handles from the result. The page rectangle is converted to screen points
 * here, because the pointer and the handles are measured there; hit tests and drag arithmetic are
 * left to transform_handles. The drag in progress lives in `app.layer_transform`, so it carries
 * over from one call to the next. The layer's picture is drawn separately by
 * draw_transformed_layer, which reads the same transform and changes nothing.
 */
#include "app/canvas/transform_frame.h"

#include <array>
#include <cmath>
#include <numbers>

#include "app/canvas/layer_textures.h"
#include "app/canvas/transform_handles.h"
#include "app/canvas/transform_preview.h"
#include "imgui.h"

namespace bw {
namespace {

constexpr ImU32 kFrameBlue = IM_COL32(0x50, 0xA0, 0xFF, 255);
constexpr ImU32 kBlack = IM_COL32(0, 0, 0, 255);
constexpr ImU32 kWhite = IM_COL32(255, 255, 255, 255);
// Screen points, so the handles keep their size at any zoom.
constexpr float kHandleHalf = 4.5f;  // 9 × 9-point squares

ImVec2 im(PointF p) { return ImVec2(p.x, p.y); }

CanvasCursor cursor_of(ResizeCursor c) {
    switch (c) {
        case ResizeCursor::Horizontal: return CanvasCursor::ResizeHorizontal;
        case ResizeCursor::DiagonalDown: return CanvasCursor::ResizeDiagonalDown;
        case ResizeCursor::Vertical: return CanvasCursor::ResizeVertical;
        case ResizeCursor::DiagonalUp: return CanvasCursor::ResizeDiagonalUp;
    }
    return CanvasCursor::Arrow;
}

// The turning arrow shown beside the pointer over the rotation zone: an arc with a head at
// each end, white under black so it reads on any picture.
void draw_rotation_glyph(ImDrawList* draw, PointF pointer) {
    constexpr float kRadius = 8, kOffset = 16, kTip = 2, kBack = 5, kHalfWidth = 3.5f;
    constexpr int kSteps = 12;
    const PointF c{pointer.x + kOffset, pointer.y + kOffset};
    std::array<ImVec2, kSteps + 1> arc;
    const auto at = [&](float deg) {
        const float a = deg * std::numbers::pi_v<float> / 180;
        return PointF{c.x + kRadius * std::cos(a), c.y + kRadius * std::sin(a)};
    };
    // 12 steps of 12° run from -160° to -16°. With y pointing down, negative angles lie above the
    // centre, so the arc bulges upwards.
    for (int i = 0; i <= kSteps; ++i) arc[i] = im(at(-160.0f + 12.0f * static_cast<float>(i)));
    // Each head points along the arc's tangent, away from the arc.
    std::array<std::array<ImVec2, 3>, 2> heads;
    // Must match the first and last angle of the arc above, or the heads come loose from it.
    const float ends[2] = {-160.0f, -16.0f};
    for (int k = 0; k < 2; ++k) {
        const float a = ends[k] * std::numbers::pi_v<float> / 180;
        const float sign = k == 0 ? -1.0f : 1.0f;
        // (-sin, cos) points towards growing angles; the sign turns it round at the arc's start,
        // so both heads point outwards.
        const PointF t{-std::sin(a) * sign, std::cos(a) * sign};
        const PointF n{-t.y, t.x};
        const PointF end = at(ends[k]);
        // The tip lies 2 points past the arc's end and the base 5 behind the tip, so the head
        // overlaps the last 3 points of the line.
        const PointF tip{end.x + t.x * kTip, end.y + t.y * kTip};
        const PointF base{tip.x - t.x * kBack, tip.y - t.y * kBack};
        heads[k] = {im(tip), ImVec2(base.x + n.x * kHalfWidth, base.y + n.y * kHalfWidth),
                    ImVec2(base.x - n.x * kHalfWidth, base.y - n.y * kHalfWidth)};
    }
    draw->AddPolyline(arc.data(), static_cast<int>(arc.size()), kWhite, 0, 4.0f);
    for (const auto& h : heads) draw->AddPolyline(h.data(), 3, kWhite, ImDrawFlags_Closed, 2.2f);
    draw->AddPolyline(arc.data(), static_cast<int>(arc.size()), kBlack, 0, 1.8f);
    for (const auto& h : heads) draw->AddTriangleFilled(h[0], h[1], h[2], kBlack);
}

// `frame` is the unrotated rectangle in screen points; corners and handle squares are each turned
// about `centre`, so the squares tilt with the frame.
void draw_frame(ImDrawList* draw, const RectF& frame, PointF centre, float angle) {
    const std::array<PointF, 4> corners{PointF{frame.left, frame.top}, PointF{frame.right, frame.top},
                                        PointF{frame.right, frame.bottom}, PointF{frame.left, frame.bottom}};
    std::array<ImVec2, 4> outline;
    for (size_t i = 0; i < 4; ++i) outline[i] = im(rotate_point(corners[i], centre, angle));
    // The 3-point black line goes first and leaves a point of black showing on either side of the
    // blue one.
    draw->AddPolyline(outline.data(), 4, kBlack, ImDrawFlags_Closed, 3.0f);
    draw->AddPolyline(outline.data(), 4, kFrameBlue, ImDrawFlags_Closed, 1.0f);
    for (HandleCode code : kTransformHandles) {
        const PointF h = handle_point(frame, code);
        std::array<ImVec2, 4> q;
        const float dx[4] = {-kHandleHalf, kHandleHalf, kHandleHalf, -kHandleHalf};
        const float dy[4] = {-kHandleHalf, -kHandleHalf, kHandleHalf, kHandleHalf};
        for (size_t i = 0; i < 4; ++i) q[i] = im(rotate_point({h.x + dx[i], h.y + dy[i]}, centre, angle));
        draw->AddQuadFilled(q[0], q[1], q[2], q[3], kWhite);
        draw->AddQuad(q[0], q[1], q[2], q[3], kFrameBlue, 1.0f);
    }
}

}  // namespace

void transform_frame(AppState& app, CanvasPainter& painter, const PointerFrame& f) {
    if (!app.layer_transform) return;
    LayerTransform& t = *app.layer_transform;
    const CanvasView& view = painter.view;
    // Evaluated anew at each use, because a drag step changes `t.rect` in between.
    const auto on_screen = [&] {
        const PointF a = view.to_screen({t.rect.left, t.rect.top}), b = view.to_screen({t.rect.right, t.rect.bottom});
        return RectF{a.x, a.y, b.x, b.y};
    };
    const auto centre_of = [](const RectF& r) { return PointF{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };

    // Start, step and stop are handled in this order, so a frame that reports all three still
    // applies its movement before the drag ends.
    if (f.drag_started) {
        const RectF frame = on_screen();
        start_transform_drag(t, handle_hit_test(frame, centre_of(frame), t.angle, t.rotation_allowed, f.press), f.press);
    }
    if (f.dragging && f.pointer) transform_drag_step(t, *f.pointer, view.zoom, centre_of(on_screen()), f.mods);
    const bool dragging = t.drag.kind != TransformDragKind::None;
    // While a drag runs, the part it grabbed decides the cursor, even if the pointer has left it;
    // hovering is tested only when no drag is running.
    HandleHit hit{t.drag.kind, t.drag.handle};
    const RectF frame = on_screen();
    const PointF centre = centre_of(frame);
    if (!dragging && painter.hover) hit = handle_hit_test(frame, centre, t.angle, t.rotation_allowed, *painter.hover);
    // Cleared after `hit` and `dragging` were taken, so the frame of the release still shows the
    // drag's cursor and glyph.
    if (f.drag_stopped) t.drag.kind = TransformDragKind::None;

    if (hit.kind == TransformDragKind::Handle)
        painter.cursor = hit.code == HandleCode{0, 0} ? CanvasCursor::Move : cursor_of(handle_cursor(hit.code, t.angle));
    else
        painter.cursor = CanvasCursor::Arrow;
    // Without a draw list the drag and the cursor have still been handled; only the drawing is
    // skipped.
    if (!painter.draw) return;
    draw_frame(painter.draw, frame, centre, t.angle);
    // A rotation can carry the pointer to where there is no hover position; the glyph then follows
    // the drag's own pointer.
    const std::optional<PointF> at = painter.hover ? painter.hover : dragging ? f.pointer : std::nullopt;
    if (hit.kind == TransformDragKind::Rotate && at) draw_rotation_glyph(painter.draw, *at);
}

bool draw_transformed_layer(ImDrawList* draw, const AppState& app, const Layer& layer, const CanvasView& view,
                            const ScreenRect& clip) {
    if (!app.layer_transform || app.layer_transform->layer != layer.id || !layer.pixels()) return false;
    const LayerTransform& t = *app.layer_transform;
    const LayerTextureCache& cache = app.layer_texture_cache;
    // The source texture is used only while its serial matches the transform's source; otherwise
    // the layer's own cached texture is drawn, with the placement meant for it.
    if (t.source && cache.transform_source.serial == (*t.source)->serial()) {
        draw_layer_texture(draw, cache.transform_source, transform_preview_place(t, true), view, layer.opacity, clip);
        return true;
    }
    const auto it = cache.entries.find(layer.id);
    if (it != cache.entries.end())
        draw_layer_texture(draw, it->second, transform_preview_place(t, false), view, layer.opacity, clip);
    // True even when no texture was found: the layer is then not drawn at all, rather than at its
    // untransformed place.
    return true;
}

}  // namespace bw
