/*
 * Turns pointer events into layer moves, with app.gesture carrying the state between calls. The
 * start of a drag sets layer_move, and adds floating when selected pixels were lifted; without
 * layer_move the drag steps do nothing. Each step turns the pointer's travel since the stored
 * reference into page pixels, rebuilds the guides, shifts the layers and advances the reference by
 * what was used. While lifted pixels travel, the selection mask itself stays put until
 * floating_selection_stop applies the summed offset to it.
 */
#include "app/canvas/move_tool.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "app/canvas/layer_textures.h"
#include "app/commands/layer_commands.h"
#include "core/base/numeric.h"
#include "core/model/undo_history.h"
#include "core/render/layer_ops.h"
#include "imgui.h"

namespace bw {
namespace {

constexpr ImU32 kFrameBlue = IM_COL32(0x50, 0xA0, 0xFF, 255);
constexpr ImU32 kGuideMagenta = IM_COL32(0xFF, 0x00, 0xC8, 255);
// Guides run this far (page pixels) both ways: beyond any page and any view.
constexpr float kGuideReach = 100000.0f;

// The layer's rectangle on the page as it is now: a pixel layer's from its buffer (it may
// have moved since the textures were last brought up to date), a shape's from its rendering.
std::optional<RectF> rect_now(const AppState& app, const Layer& layer) {
    if (const PixelContent* px = layer.pixels()) {
        if (!px->pixels->valid() || px->pixels->empty()) return std::nullopt;
        const float x = static_cast<float>(px->x), y = static_cast<float>(px->y);
        return RectF{x, y, x + static_cast<float>(px->pixels->width), y + static_cast<float>(px->pixels->height)};
    }
    const auto it = app.layer_rects.find(layer.id);
    if (it == app.layer_rects.end()) return std::nullopt;
    return it->second.rect;
}

// The sum is formed in double, which holds every int32_t exactly; in float, positions beyond 2^24
// could lose whole pixels. Halves round away from zero, so 10 moved by -2.5 becomes 7.
int32_t add_whole(int32_t v, float d) { return sat_cast<int32_t>(static_cast<double>(v) + std::round(d)); }

void move_layer(Layer& layer, PointF d) {
    if (PixelContent* px = layer.pixels()) {
        px->x = add_whole(px->x, d.x);
        px->y = add_whole(px->y, d.y);
    } else if (ShapeObject* s = layer.shape()) {
        s->a = {s->a.x + d.x, s->a.y + d.y};
        s->b = {s->b.x + d.x, s->b.y + d.y};
    }
}

ImVec2 im(PointF p) { return ImVec2(p.x, p.y); }

}  // namespace

void rebuild_alignment_guides(const AppState& app, LayerId moving, const RectF& moved, std::vector<Guide>& guides) {
    guides.clear();
    const std::array<double, 3> xs{moved.left, (static_cast<double>(moved.left) + moved.right) / 2, moved.right};
    const std::array<double, 3> ys{moved.top, (static_cast<double>(moved.top) + moved.bottom) / 2, moved.bottom};
    const auto consider = [&](bool vertical, double at) {
        const std::array<double, 3>& own = vertical ? xs : ys;
        // A line counts when one of the moved rectangle's three positions on that axis meets it:
        // on a page 800 wide, a layer from 300 to 500 has its centre at 400 and gets a vertical
        // guide there.
        if (std::none_of(own.begin(), own.end(), [&](double v) { return std::abs(v - at) <= kGuideTolerance; })) return;
        for (const Guide& g : guides)
            if (g.vertical == vertical && std::abs(g.position - at) <= kGuideTolerance) return;
        guides.push_back(Guide{vertical, static_cast<float>(at)});
    };
    const auto consider_rect = [&](double l, double t, double r, double b) {
        for (double x : {l, (l + r) / 2, r}) consider(true, x);
        for (double y : {t, (t + b) / 2, b}) consider(false, y);
    };
    const Document& doc = app.doc;
    consider_rect(0, 0, doc.width, doc.height);
    for (const Layer& layer : doc.layers) {
        // Left in, the moving layer would match its own old rectangle, for example in a purely
        // sideways drag, where top and bottom stay the same.
        if (layer.id == moving || !layer.visible) continue;
        if (const std::optional<RectF> r = rect_now(app, layer)) consider_rect(r->left, r->top, r->right, r->bottom);
    }
}

void shift_selection(Document& doc, int32_t dx, int32_t dy) {
    if (!doc.selection || (dx == 0 && dy == 0)) return;
    const SelectionMask& sel = *doc.selection;
    const uint32_t w = sel.width, h = sel.height;
    std::vector<uint8_t> mask(static_cast<size_t>(w) * h, 0);
    // Columns of the source row that land on the page.
    const int64_t x0 = std::max<int64_t>(0, dx), x1 = std::min<int64_t>(w, int64_t{w} + dx);
    // With w = 100 and dx = 30, columns 30 to 99 are filled from source columns 0 to 69; with dx =
    // -30, columns 0 to 69 from 30 to 99. A shift of the full width or more copies nothing, and
    // the mask stays zero.
    if (x0 < x1) {
        for (uint32_t y = 0; y < h; ++y) {
            // Signed 64-bit arithmetic lets a row above the page come out negative instead of
            // wrapping: y = 0 with dy = 5 gives -5, and that row stays unselected.
            const int64_t from = int64_t{y} - dy;
            if (from < 0 || from >= h) continue;
            std::memcpy(mask.data() + size_t{y} * w + x0, sel.mask.data() + static_cast<size_t>(from) * w + (x0 - dx),
                        static_cast<size_t>(x1 - x0));
        }
    }
    set_selection_from_mask(doc, std::move(mask), w, h);
}

void move_drag_start(AppState& app, const ToolPointer& p) {
    Document& doc = app.doc;
    CanvasGesture& g = app.gesture;
    if (doc.selection && doc.current_layer && mask_contains(*doc.selection, p.image.x, p.image.y)) {
        // The selected pixels travel in a layer of their own, with the selection's outline.
        if (lift_selection_to_layer(app, p.time)) {
            g.floating = FloatingSelection{};
            g.layer_move = LayerMove{p.screen};
        }
        // If the lift fails, layer_move is not set here, so the drag does not fall back to moving
        // the whole layer.
        return;
    }
    // Pressing a layer that is already selected keeps the group, so its layers drag together;
    // another layer becomes the only one selected. A press on no object leaves the selected layers
    // as they are and drags them.
    if (const std::optional<LayerId> under = object_at(app, p.image)) {
        const std::vector<LayerId> selected = selected_layer_ids(doc);
        if (std::find(selected.begin(), selected.end(), *under) == selected.end()) set_layer_selection(doc, {*under});
    }
    if (!doc.current_layer || !doc.find_layer(*doc.current_layer)) return;
    // Taken once, before the first move, so one undo step covers the whole drag.
    push_undo_snapshot(doc);
    g.layer_move = LayerMove{p.screen};
}

void move_drag(AppState& app, const ToolPointer& p) {
    CanvasGesture& g = app.gesture;
    Document& doc = app.doc;
    if (!g.layer_move || !doc.current_layer || !(app.view_zoom > 0)) return;
    const Layer* current = doc.find_layer(*doc.current_layer);
    if (!current) return;
    const float zoom = app.view_zoom;
    PointF d{(p.screen.x - g.layer_move->reference.x) / zoom, (p.screen.y - g.layer_move->reference.y) / zoom};
    if (current->pixels()) d = {std::trunc(d.x), std::trunc(d.y)};  // whole pixels; the rest waits

    // The guides need the rectangle from before the move: after the loop below, a pixel layer's
    // rectangle would already include d and the shift would count twice.
    if (std::optional<RectF> r = rect_now(app, *current))
        rebuild_alignment_guides(app, current->id, RectF{r->left + d.x, r->top + d.y, r->right + d.x, r->bottom + d.y},
                                 g.guides);
    else
        g.guides.clear();

    for (LayerId id : selected_layer_ids(doc))
        if (Layer* layer = doc.find_layer(id)) move_layer(*layer, d);
    if (g.floating) g.floating->offset = {g.floating->offset.x + d.x, g.floating->offset.y + d.y};
    // Only the travel that was used is taken off. At zoom 4 a pointer move of 10 is 2.5 page
    // pixels; a pixel layer moves 2, the reference advances by 8, and the remaining 2 count in the
    // next step.
    g.layer_move->reference = {g.layer_move->reference.x + d.x * zoom, g.layer_move->reference.y + d.y * zoom};
}

void layer_move_stop(AppState& app, const ToolPointer&) {
    app.gesture.layer_move.reset();
    // draw_alignment_guides draws whatever the list holds without checking for a drag, so the list
    // has to be emptied here.
    app.gesture.guides.clear();
}

void floating_selection_stop(AppState& app, const ToolPointer&) {
    // Taking the value out also clears it, so a second call does not shift the selection again.
    const std::optional<FloatingSelection> floating = std::exchange(app.gesture.floating, std::nullopt);
    if (!floating) return;
    shift_selection(app.doc, round_sat<int32_t>(floating->offset.x), round_sat<int32_t>(floating->offset.y));
}

void move_click(AppState& app, const ToolPointer& p) {
    const std::optional<LayerId> under = object_at(app, p.image);
    set_layer_selection(app.doc, under ? std::vector<LayerId>{*under} : std::vector<LayerId>{});
}

void draw_move_layer_frame(AppState& app, CanvasPainter& painter) {
    const Document& doc = app.doc;
    if (app.current_tool != Tool::Move || doc.selection || !doc.current_layer || !painter.draw) return;
    const auto it = app.layer_rects.find(*doc.current_layer);
    if (it == app.layer_rects.end()) return;
    const RectF& r = it->second.rect;
    const PointF a = painter.view.to_screen({r.left, r.top}), b = painter.view.to_screen({r.right, r.bottom});
    painter.draw->AddRect(ImVec2(a.x - 1, a.y - 1), ImVec2(b.x + 1, b.y + 1), kFrameBlue, 0.0f, 0, 1.0f);
}

void draw_alignment_guides(AppState& app, CanvasPainter& painter) {
    if (!painter.draw) return;
    for (const Guide& g : app.gesture.guides) {
        const PointF a = g.vertical ? PointF{g.position, -kGuideReach} : PointF{-kGuideReach, g.position};
        const PointF b = g.vertical ? PointF{g.position, kGuideReach} : PointF{kGuideReach, g.position};
        painter.draw->AddLine(im(painter.view.to_screen(a)), im(painter.view.to_screen(b)), kGuideMagenta, 1.0f);
    }
}

}  // namespace bw
