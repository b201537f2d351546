#include "app/commands/command_conventions.h"

#include <algorithm>

#include "core/base/utf8.h"
#include "core/model/undo_history.h"

namespace bw {

void close_text_editing(AppState& app) { app.text_edit.reset(); }

const SelectionMask* page_selection(const Document& doc) {
    const std::optional<SelectionMask>& s = doc.selection;
    if (!s || s->width != doc.width || s->height != doc.height || s->mask.size() != size_t{s->width} * s->height)
        return nullptr;
    return &*s;
}

void end_text_editing(AppState& app) {
    if (!app.text_edit) return;
    const TextEditSession session = *app.text_edit;
    app.text_edit.reset();
    if (session.state == TextEditSession::Closed) return;
    Document& doc = app.doc;
    const Layer* layer = doc.find_layer(session.layer);
    if (!layer || !layer->shape()) return;
    if (!trim_white_space(layer->shape()->text).empty()) return;
    std::erase_if(doc.layers, [&](const Layer& l) { return l.id == session.layer; });
    if (session.created_here) {
        // The box was made by this session: its creation step goes too, and Redo must not
        // bring it back.
        if (!doc.undo.empty()) doc.undo.pop_back();
        if (doc.revision > 0) --doc.revision;
    }
    if (doc.current_layer == session.layer) doc.current_layer.reset();
}

bool selection_changed(const std::optional<SelectionMask>& a, const std::optional<SelectionMask>& b) {
    if (a.has_value() != b.has_value()) return true;
    if (!a) return false;
    if (a->x0 != b->x0 || a->y0 != b->y0 || a->x1 != b->x1 || a->y1 != b->y1) return true;
    return a->mask != b->mask;
}

void record_selection_change(AppState& app, std::optional<SelectionMask> before) {
    Document& doc = app.doc;
    if (!selection_changed(before, doc.selection)) return;
    std::swap(doc.selection, before);  // `before` now holds the new selection
    const uint64_t revision = doc.revision;
    push_undo_snapshot(doc);
    doc.revision = revision;
    doc.selection = std::move(before);
}

Result<GrowShift> grow_notebook_under_view(AppState& app, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    Document& doc = app.doc;
    const uint32_t w = doc.width, h = doc.height;
    Result<GrowShift> grown = grow_notebook_canvas(doc, x0, y0, x1, y1);
    if (doc.width != w || doc.height != h) app.fit_view = false;
    return grown;
}

void after_edit_bookkeeping(AppState& app, double time) {
    Document& doc = app.doc;
    if (doc.pending_shift_x != 0 || doc.pending_shift_y != 0) {
        // The content moved right and down on the page: move the page left and up on the
        // screen by as much, so the drawing stays under the pointer.
        app.view_pan.x -= static_cast<float>(doc.pending_shift_x) * app.view_zoom;
        app.view_pan.y -= static_cast<float>(doc.pending_shift_y) * app.view_zoom;
        doc.pending_shift_x = doc.pending_shift_y = 0;
    }
    flush_pending_status(app, time);
    if (doc.size_changed) {
        doc.size_changed = false;
        app.fit_view = true;
    }
    // A command that added a layer asks for the Move tool, so the new layer can be placed.
    if (doc.layer_added) {
        doc.layer_added = false;
        app.current_tool = Tool::Move;
    }
}

}  // namespace bw
