#include "app/canvas/transform_commands.h"

#include <algorithm>
#include <cmath>

#include "app/canvas/canvas_view.h"
#include "app/canvas/move_tool.h"
#include "app/commands/command_conventions.h"
#include "app/commands/layer_commands.h"
#include "core/base/numeric.h"
#include "core/base/tr.h"
#include "core/model/undo_history.h"
#include "core/render/image_rotation.h"
#include "core/render/layer_transform.h"

namespace bw {
namespace {

// Room the view leaves around the page and the frame when it has to zoom out (points, in
// all: half of it on each side).
constexpr float kZoomOutRoom = 128.0f;
// Below these the rectangle counts as unmoved and unsized.
constexpr float kUnchanged = 0.01f;

// Zooms out and centres the page and the rectangle together when the rectangle does not
// lie well inside the canvas.
void bring_into_view(AppState& app, const RectF& r) {
    const ScreenRect& c = app.canvas_rect;
    if (!(c.width() > 0) || !(c.height() > 0)) return;
    const CanvasView view = canvas_view(app);
    const PointF a = view.to_screen({r.left, r.top}), b = view.to_screen({r.right, r.bottom});
    const float m = kTransformViewMargin;
    const auto within = [](float v, float lo, float hi) { return v >= lo && v <= hi; };
    if (within(a.x, c.min.x + m, c.max.x - m) && within(b.x, c.min.x + m, c.max.x - m) &&
        within(a.y, c.min.y + m, c.max.y - m) && within(b.y, c.min.y + m, c.max.y - m))
        return;
    const RectF page{0, 0, static_cast<float>(app.doc.width), static_cast<float>(app.doc.height)};
    const RectF u = rect_union(page, r);
    float zoom = std::min((c.width() - kZoomOutRoom) / u.width(), (c.height() - kZoomOutRoom) / u.height());
    zoom = std::min(max_num(zoom, kMinFitZoom), app.view_zoom);
    app.view_zoom = zoom;
    app.view_pan = {(c.width() - u.width() * zoom) * 0.5f - u.left * zoom,
                    (c.height() - u.height() * zoom) * 0.5f - u.top * zoom};
    app.fit_view = false;
}

// A pixel layer of the selection's size whose visible pixels (alpha above 8) all lie in
// the selection, and at least one does: the selection's content already has a layer.
bool holds_only_the_selection(const Document& doc, const Layer& layer) {
    const PixelContent* px = layer.pixels();
    const SelectionMask& sel = *doc.selection;
    if (!px || !px->pixels->valid() || px->pixels->width != sel.width || px->pixels->height != sel.height) return false;
    const std::vector<uint8_t>& rgba = px->pixels->data;
    bool any = false;
    for (size_t i = 0, n = sel.mask.size(); i < n; ++i) {
        if (rgba[i * 4 + 3] <= 8) continue;
        if (sel.mask[i] == 0) return false;
        any = true;
    }
    return any;
}

bool unchanged(const LayerTransform& t, float angle) {
    const float moved = std::hypot(t.rect.left - t.initial.left, t.rect.top - t.initial.top);
    const float resized = std::hypot(t.rect.width() - t.initial.width(), t.rect.height() - t.initial.height());
    return moved < kUnchanged && resized < kUnchanged && angle == 0;
}

}  // namespace

std::string transform_status_text(float w, float h, float angle) {
    std::string turn;
    if (angle != 0) {
        const float shown = angle > 180 ? angle - 360 : angle;
        turn = tr_fmt(", girada {a}°", {{"a", std::to_string(std::lround(shown))}});
    }
    return tr_fmt("Camada transformada para {w}×{h} px{turn}.",
                  {{"w", std::to_string(std::lround(w))}, {"h", std::to_string(std::lround(h))}, {"turn", turn}});
}

void start_layer_transform(AppState& app, double time) {
    if (app.layer_transform) return;
    Document& doc = app.doc;
    const Layer* layer = doc.current_layer ? doc.find_layer(*doc.current_layer) : nullptr;
    if (!layer) {
        set_status(app, std::string(tr("Selecione uma camada para transformar.")), time);
        return;
    }
    const auto placed = app.layer_rects.find(layer->id);
    if (placed == app.layer_rects.end()) return;  // not drawn yet: there is no rectangle to show
    const RectF rect = placed->second.rect;
    if (!(rect.right > rect.left) || !(rect.bottom > rect.top)) {
        set_status(app, std::string(tr("Esta camada está vazia.")), time);
        return;
    }
    LayerTransform t;
    if (const PixelContent* px = layer->pixels(); px && px->image) {
        const ImageObject& img = **px->image;
        t.source = img.source;
        t.source_size = {img.w, img.h};
        t.source_angle = img.angle;
    }
    const LayerId id = layer->id;
    end_text_editing(app);
    app.gesture.shape.reset();
    // A Move drag under way ends here, as its release would have ended it: the canvas
    // belongs to the frame from now on and would never pass the release on.
    layer_move_stop(app, ToolPointer{});
    floating_selection_stop(app, ToolPointer{});
    t.layer = id;
    t.initial = t.rect = rect;
    app.layer_transform = std::move(t);
    bring_into_view(app, rect);
    set_status(app,
               std::string(tr("Arraste as alças para redimensionar, ou fora da caixa para girar. Enter aplica, Esc cancela.")),
               time);
}

void transform_shortcut(AppState& app, double time) {
    const Document& doc = app.doc;
    if (!doc.selection) {
        start_layer_transform(app, time);
        return;
    }
    const Layer* current = doc.current_layer ? doc.find_layer(*doc.current_layer) : nullptr;
    if (current && holds_only_the_selection(doc, *current)) {
        start_layer_transform(app, time);
        return;
    }
    if (!lift_selection_to_layer(app, time)) start_layer_transform(app, time);
}

void apply_layer_transform(AppState& app, double time) {
    std::optional<LayerTransform> open = std::exchange(app.layer_transform, std::nullopt);
    if (!open) return;
    const LayerTransform& t = *open;
    const float a = normalize_angle(t.angle);
    Document& doc = app.doc;
    // A layer deleted or merged away from the menus while the frame was open has nothing to
    // take the change: no undo step, and no report of a transform that did not happen.
    if (unchanged(t, a) || !doc.find_layer(t.layer)) {
        set_status(app, std::string(tr("Nada mudou.")), time);
        return;
    }
    push_undo_snapshot(doc);
    transform_layer(*doc.find_layer(t.layer), t.initial, t.rect, a, kTransformFilter);
    set_status(app, transform_status_text(t.rect.width(), t.rect.height(), a), time);
}

void cancel_layer_transform(AppState& app, double time) {
    if (!std::exchange(app.layer_transform, std::nullopt)) return;
    set_status(app, std::string(tr("Transformação cancelada.")), time);
}

void layer_transform_keys(AppState& app, FrameContext& fx) {
    if (!app.layer_transform || fx.text_field_focused) return;
    bool enter = false, escape = false;
    for (InputEvent& e : fx.events) {
        if (e.consumed || e.kind != InputEvent::Kind::KeyDown) continue;
        if (e.key == Key::Enter || e.key == Key::KeypadEnter) {
            enter = true;
            e.consumed = true;
        } else if (e.key == Key::Escape) {
            escape = true;
            e.consumed = true;
        }
    }
    if (enter)
        apply_layer_transform(app, fx.time);
    else if (escape)
        cancel_layer_transform(app, fx.time);
}

void apply_transform_request(AppState& app, FrameContext& fx) {
    const std::optional<TransformRequest> request = std::exchange(app.transform_request, std::nullopt);
    if (!request) return;
    if (*request == TransformRequest::Apply)
        apply_layer_transform(app, fx.time);
    else
        cancel_layer_transform(app, fx.time);
}

}  // namespace bw
