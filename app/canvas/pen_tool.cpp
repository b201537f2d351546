#include "app/canvas/pen_tool.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "app/commands/command_conventions.h"
#include "core/base/available_memory.h"
#include "core/base/numeric.h"
#include "core/model/notebook_growth.h"
#include "core/model/undo_history.h"
#include "core/render/ink_paint.h"
#include "core/render/layer_ops.h"
#include "core/render/stroke_growth.h"

namespace bw {
namespace {

// From this size on the pen keeps a copy of its layer ready between strokes.
constexpr size_t kPenSpareBytes = size_t{4} << 20;

// Room the page keeps around the pen: its half width and 34 pixels more.
int64_t pen_reach(float width) { return ceil_sat<int64_t>(width / 2) + 34; }

// Grows a notebook page around the point; the content's shift, (0, 0) when nothing moved.
GrowShift grow_around(AppState& app, PointF p, float width) {
    if (!app.doc.notebook) return {};
    const int64_t r = pen_reach(width);
    const int64_t x = floor_sat<int64_t>(p.x), y = floor_sat<int64_t>(p.y);
    auto grown = grow_notebook_under_view(app, x - r, y - r, x + r, y + r);
    return grown ? *grown : GrowShift{};
}

const SelectionMask* selection_of(const Document& doc) { return doc.selection ? &*doc.selection : nullptr; }

// The last stroke's layer while it is current and holds pixels: the next stroke goes there.
Layer* current_ink_layer(Document& doc) {
    if (!doc.ink_layer || doc.current_layer != doc.ink_layer) return nullptr;
    Layer* l = doc.find_layer(*doc.ink_layer);
    return l && l->pixels() ? l : nullptr;
}

// A transparent w × h buffer: the spare's when it made one of that size, else a new one.
PixelBuffer blank_from(PixelSpare& spare, uint32_t w, uint32_t h) {
    std::optional<PixelBuffer> ready = spare.take_blank(w, h);
    return ready ? std::move(*ready) : PixelBuffer(w, h);
}

// The layer a new stroke goes to: the last stroke's layer while it is current and holds
// pixels, else a new transparent page-sized "Linha" layer above the current one (`made`).
Layer& stroke_target(AppState& app, bool& made) {
    Document& doc = app.doc;
    made = false;
    if (Layer* l = current_ink_layer(doc)) return *l;
    made = true;
    Layer layer;
    layer.id = doc.new_layer_id();
    layer.name = next_layer_name(doc.layers, "Linha");
    PixelContent content;
    content.pixels = SharedPixels(blank_from(app.pen_blank_layer, doc.width, doc.height));
    content.ink = InkObject(StrokeList{});
    layer.content = std::move(content);
    size_t at = doc.layers.size();
    if (doc.current_layer)
        if (auto i = doc.layer_index(*doc.current_layer)) at = *i + 1;
    doc.layers.insert(doc.layers.begin() + static_cast<ptrdiff_t>(at), std::move(layer));
    doc.current_layer = doc.layers[at].id;
    doc.ink_layer = doc.layers[at].id;
    return doc.layers[at];
}

}  // namespace

float pen_width(float setting) {
    if (!std::isfinite(setting)) return 8.0f;
    return std::clamp(setting, 1.0f, 500.0f);
}

float target_width_factor(std::optional<float> pressure, float distance, double dt, float width, float& speed) {
    if (pressure) return clamp01(*pressure) * 0.65f + 0.35f;
    const double step = std::max(dt, 0.001);
    const float k = static_cast<float>(std::exp(-step / 0.08));
    speed += (1.0f - k) * (static_cast<float>(distance / step) - speed);
    return 1.0f - 0.65f * clamp01(speed / std::max(width * 40.0f, 300.0f));
}

float limited_width_factor(float previous, float target, float distance, float width) {
    const float m = 0.12f * distance / std::max(0.5f, width / 2);
    const float f = previous + std::clamp(target - previous, -m, m);
    return std::round(f * 1000.0f) / 1000.0f;
}

void begin_pen_stroke(AppState& app, PointF point, double time) {
    end_text_editing(app);
    PenCfg& pen = app.prefs.pen;
    const float width = pen_width(pen.size);
    pen.size = width;
    Document& doc = app.doc;
    if (doc.width == 0 || doc.height == 0) return;
    const GrowShift shift = grow_around(app, point, width);
    point.x += static_cast<float>(shift.dx);
    point.y += static_cast<float>(shift.dy);
    push_undo_snapshot(doc);

    bool made = false;
    Layer& target = stroke_target(app, made);
    const LayerId id = target.id;
    // On a notebook the pen's layer covers the whole page, so the stroke can reach every edge.
    if (doc.notebook) expand_layer_to_page(doc, id);
    Layer& layer = *doc.find_layer(id);
    PixelContent& px = *layer.pixels();

    const float lx = point.x - static_cast<float>(px.x), ly = point.y - static_cast<float>(px.y);
    Stroke stroke;
    stroke.at_x = floor_sat<int64_t>(lx);
    stroke.at_y = floor_sat<int64_t>(ly);
    stroke.points.push_back(StrokePoint{stroke_grid(lx - static_cast<float>(stroke.at_x)),
                                        stroke_grid(ly - static_cast<float>(stroke.at_y)), 1.0f});
    stroke.pen = pen.kind;
    stroke.color = pen.color;
    stroke.size = width;
    stroke.vary = pen.vary;

    // The pixels before the stroke are the undo step's: the stroke shares them, and the layer
    // gets its own copy to paint into.
    // On a new layer both are transparent: the stroke starts from a buffer of its own (made
    // while the pen rested, when there is one) and the layer's is not shared.
    SharedPixels before = px.pixels;
    if (made) before = SharedPixels(blank_from(app.pen_blank_before, px.pixels->width, px.pixels->height));
    StrokeState state = begin_stroke_state(stroke, std::move(before), sat_cast<int32_t>(double(px.x) + stroke.at_x),
                                           sat_cast<int32_t>(double(px.y) + stroke.at_y));
    state.last_time = time;
    // A copy made while the pen rested spares the press the copying.
    if (!made) app.pen_spare.hand_over(px.pixels);
    const auto dirty = paint_first_dab(state, layer_pixels_mut(px), -stroke.at_x, -stroke.at_y, selection_of(doc));
    // Strokes are never clipped: with a selection the layer keeps only its pixels.
    if (doc.selection)
        px.ink.reset();
    else if (px.ink)
        ink_strokes_mut(layer).push_back(std::move(stroke));
    doc.pen_stroke = std::make_pair(id, std::move(state));
    ++doc.paint_revision;
    if (dirty) doc.mark_dirty(id, *dirty);
    after_edit_bookkeeping(app, time);
}

void pen_drag_step(AppState& app, const ToolPointer& pointer) {
    Document& doc = app.doc;
    if (!doc.pen_stroke) return;
    const LayerId id = doc.pen_stroke->first;
    Layer* layer = doc.find_layer(id);
    if (!layer || !layer->pixels()) {
        doc.pen_stroke.reset();
        return;
    }
    StrokeState& state = doc.pen_stroke->second;
    PointF point = pointer.image;

    const uint32_t w0 = doc.width, h0 = doc.height;
    const GrowShift shift = grow_around(app, point, state.size);
    if (doc.width != w0 || doc.height != h0 || shift.dx != 0 || shift.dy != 0) {
        // The page grew: the layer takes the new page size (its content moving with the
        // growth) and the stroke's state follows it.
        expand_layer_to_page(doc, id);
        layer = doc.find_layer(id);
        grow_stroke_state(state, doc.width, doc.height, shift.dx, shift.dy);
        point.x += static_cast<float>(shift.dx);
        point.y += static_cast<float>(shift.dy);
    }
    PixelContent& px = *layer->pixels();
    state.mask_origin_x = sat_cast<int32_t>(double(px.x) + state.at_x);
    state.mask_origin_y = sat_cast<int32_t>(double(px.y) + state.at_y);

    const PointF to{stroke_grid(point.x - static_cast<float>(px.x) - static_cast<float>(state.at_x)),
                    stroke_grid(point.y - static_cast<float>(px.y) - static_cast<float>(state.at_y))};
    const float d = std::hypot(to.x - state.last_x, to.y - state.last_y);
    if (!(d >= 0.5f)) {
        if (shift.dx != 0 || shift.dy != 0) after_edit_bookkeeping(app, pointer.time);
        return;
    }
    const float target =
        target_width_factor(pointer.pressure, d, pointer.time - state.last_time, state.size, state.speed);
    const float factor = limited_width_factor(state.last_pressure, target, d, state.size);
    const auto dirty = paint_segment(state, layer_pixels_mut(px), -state.at_x, -state.at_y, to, factor, selection_of(doc));
    state.last_time = pointer.time;
    if (px.ink) {
        StrokeList& strokes = ink_strokes_mut(*layer);
        if (!strokes.empty()) strokes.back().points.push_back(StrokePoint{to.x, to.y, factor});
    }
    ++doc.paint_revision;
    if (dirty) doc.mark_dirty(id, *dirty);
    after_edit_bookkeeping(app, pointer.time);
}

namespace {

// Whether `bytes` more fit for the spare of the buffer `serial` (0: a blank) of that size. A
// refusal is remembered until the page changes (an edit, another buffer, another size),
// so that the system's memory figures are not read again at every frame meanwhile.
bool room_for(AppState& app, uint64_t bytes, uint64_t serial, uint32_t width, uint32_t height) {
    const std::array<uint64_t, 4> want{serial, app.doc.history_revision, width, height};
    if (app.pen_spare_refused == want) return false;
    if (memory_fits(bytes)) return true;
    app.pen_spare_refused = want;
    return false;
}

}  // namespace

void keep_pen_spare(AppState& app) {
    Document& doc = app.doc;
    const bool pen_at_rest = app.current_tool == Tool::Pen && !doc.pen_stroke;
    const Layer* ink = pen_at_rest ? current_ink_layer(doc) : nullptr;
    const PixelContent* px = ink ? ink->pixels() : nullptr;
    const bool makes_layer = pen_at_rest && !ink;

    // The next stroke paints into the ink layer: a copy of it. A small layer copies within a
    // frame's slack; a notebook layer that does not cover the page yet is replaced by a
    // page-sized one at the press.
    const size_t bytes = px ? px->pixels->data.size() : 0;
    const bool page_sized = !doc.notebook || (px && px->x == 0 && px->y == 0 && px->pixels->width == doc.width &&
                                               px->pixels->height == doc.height);
    if (bytes < kPenSpareBytes || !page_sized) {
        app.pen_spare.drop();
    } else if (!app.pen_spare.copies(px->pixels)) {
        app.pen_spare.drop();
        // Only with room to spare: the copy is held while the pen rests, and the stroke
        // needs memory of its own.
        if (room_for(app, uint64_t{bytes} * 2, px->pixels->serial(), px->pixels->width, px->pixels->height))
            app.pen_spare.prepare(px->pixels);
    }

    // The next stroke makes a new layer: its two transparent buffers.
    const uint64_t page_bytes = uint64_t{doc.width} * doc.height * 4;
    if (!makes_layer || page_bytes < kPenSpareBytes) {
        app.pen_blank_layer.drop();
        app.pen_blank_before.drop();
    } else if (!app.pen_blank_layer.makes_blank(doc.width, doc.height) ||
               !app.pen_blank_before.makes_blank(doc.width, doc.height)) {
        app.pen_blank_layer.drop();
        app.pen_blank_before.drop();
        if (room_for(app, page_bytes * 3, 0, doc.width, doc.height)) {
            app.pen_blank_layer.prepare_blank(doc.width, doc.height);
            app.pen_blank_before.prepare_blank(doc.width, doc.height);
        }
    }
}

void pen_drag_start(AppState& app, const ToolPointer& pointer) { begin_pen_stroke(app, pointer.image, pointer.time); }

void pen_click(AppState& app, const ToolPointer& pointer) {
    begin_pen_stroke(app, pointer.image, pointer.time);
    app.doc.pen_stroke.reset();  // a dot
}

}  // namespace bw
