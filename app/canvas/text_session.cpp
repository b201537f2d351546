/*
 * Opens text sessions, moves their caret and anchor, and changes the text of the edited box.
 * Pointer calls hit-test the layers, turn the point into a caret index and get a session from
 * session_on or open_session; keyboard calls work on the session already open. All of them share
 * app.text_edit, whose state decides whether a drag extends the selection. Positions are code
 * points and become byte offsets only where the string is cut or replaced.
 */
#include "app/canvas/text_session.h"

#include <algorithm>
#include <cmath>

#include "app/commands/command_conventions.h"
#include "app/commands/layer_commands.h"
#include "core/base/tr.h"
#include "core/base/utf8.h"
#include "core/model/undo_history.h"
#include "core/render/layer_ops.h"
#include "core/render/text_box.h"
#include "core/render/text_caret.h"
#include "core/render/text_words.h"

namespace bw {
namespace {

bool is_text(const ShapeObject* s) { return s && s->tool == Tool::Text; }

// Whether the page point lies in the box as drawn: its rectangle at the rounded position,
// turned about its centre.
bool box_contains(const ShapeObject& box, PointF p) {
    const auto [w, h] = text_box_size(box);
    const float x = std::round(box.a.x), y = std::round(box.a.y);
    const float cx = x + w / 2, cy = y + h / 2;
    // Turning the point back by the box's angle lets a plain upright rectangle test serve for
    // turned boxes too.
    const PointF q = box.angle != 0.0f ? rotate_about(p, {cx, cy}, -box.angle) : p;
    return q.x >= x && q.x <= x + w && q.y >= y && q.y <= y + h;
}

// A new session on the layer with caret and anchor at `caret`; the layer becomes the
// current and only selected one.
void open_session(AppState& app, LayerId layer, size_t caret, double time) {
    set_layer_selection(app.doc, {layer});
    TextEditSession s;
    s.layer = layer;
    s.caret = s.anchor = caret;
    s.last_edit = time;
    // This overwrites whatever session is there, so both callers run end_text_editing first.
    app.text_edit = s;
}

// The session on `layer` at `caret`: the open one when it edits that layer, else a new one
// (the old one ends first).
TextEditSession& session_on(AppState& app, LayerId layer, size_t caret, double time) {
    // A session already on this layer is returned unchanged, with its old caret, so callers set
    // the caret themselves. The reference points into app.text_edit and is good only until that
    // session ends.
    if (!app.text_edit || app.text_edit->layer != layer) {
        end_text_editing(app);
        open_session(app, layer, caret, time);
    }
    return *app.text_edit;
}

}  // namespace

// Looks the layer up by id on each call instead of keeping a pointer, so a layer that was removed
// or changed its kind gives null.
ShapeObject* edited_text(AppState& app) {
    if (!app.text_edit) return nullptr;
    Layer* layer = app.doc.find_layer(app.text_edit->layer);
    ShapeObject* s = layer ? layer->shape() : nullptr;
    return is_text(s) ? s : nullptr;
}

// The cast only reuses the lookup above; the result is const again for the caller.
const ShapeObject* edited_text(const AppState& app) { return edited_text(const_cast<AppState&>(app)); }

std::optional<LayerId> is_text_object_at(const AppState& app, PointF point) {
    const auto& layers = app.doc.layers;
    // Walks from the back, where the topmost layer is, so the first hit is the one the user sees.
    for (auto l = layers.rbegin(); l != layers.rend(); ++l)
        if (l->visible && is_text(l->shape()) && box_contains(*l->shape(), point)) return l->id;
    return std::nullopt;
}

size_t text_caret_at_point(const ShapeObject& box, PointF point) {
    return caret_index_at(text_box_metrics(box), point);
}

std::pair<size_t, size_t> text_selection(const TextEditSession& s, size_t length) {
    // Each end is clamped before they are ordered: caret 9 and anchor 4 in a text of 6 characters
    // give {4, 6}.
    const size_t caret = std::min(s.caret, length), anchor = std::min(s.anchor, length);
    return {std::min(caret, anchor), std::max(caret, anchor)};
}

std::string selected_text(const AppState& app) {
    const ShapeObject* box = edited_text(app);
    if (!box) return {};
    const auto [start, end] = text_selection(*app.text_edit, utf8_length(box->text));
    const size_t b0 = utf8_offset(box->text, start);
    // The end is measured from b0, so the first part is not scanned twice. For characters 1 to 3
    // of "héllo", b0 is 1 and "él" takes 3 bytes, so b1 is 4.
    const size_t b1 = b0 + utf8_offset(std::string_view(box->text).substr(b0), end - start);
    return box->text.substr(b0, b1 - b0);
}

void begin_text_editing_at(AppState& app, PointF point, bool shift, double time) {
    const std::optional<LayerId> hit = is_text_object_at(app, point);
    if (!hit) return;
    const size_t index = text_caret_at_point(*app.doc.find_layer(*hit)->shape(), point);
    TextEditSession& s = session_on(app, *hit, index, time);
    s.caret = index;
    // With Shift on the box already being edited, the old anchor stays and the selection reaches
    // to the press. In a new session the anchor already equals the index, so Shift makes no
    // difference.
    if (!shift) s.anchor = index;
    s.state = TextEditSession::MouseSelecting;
    s.last_edit = time;
}

void text_tool_click(AppState& app, PointF point, bool shift, double time) {
    if (is_text_object_at(app, point)) {
        begin_text_editing_at(app, point, shift, time);
        // The press logic leaves the session selecting by mouse; a click has to undo that, or a
        // later drag would go on moving the caret.
        app.text_edit->state = TextEditSession::Typing;
        return;
    }
    new_text_box_at(app, point, time);
}

void text_selection_drag(AppState& app, PointF point, double time) {
    const ShapeObject* box = edited_text(app);
    if (!box || app.text_edit->state != TextEditSession::MouseSelecting) return;
    const size_t index = text_caret_at_point(*box, point);
    // An unchanged index leaves last_edit alone, so the caret keeps its blink while the pointer
    // rests.
    if (index == app.text_edit->caret) return;
    app.text_edit->caret = index;
    app.text_edit->last_edit = time;
}

void text_selection_stop(AppState& app) {
    if (app.text_edit && app.text_edit->state == TextEditSession::MouseSelecting)
        app.text_edit->state = TextEditSession::Typing;
}

void select_word_at_caret(AppState& app, double time) {
    const ShapeObject* box = edited_text(app);
    if (!box) return;
    TextEditSession& s = *app.text_edit;
    const std::u32string text = decode_utf8(box->text);
    const auto [start, end] = word_at(text, std::min(s.caret, text.size()));
    s.anchor = start;
    s.caret = end;
    s.last_edit = time;
}

void edit_text_from_move_tool(AppState& app, PointF point, double time) {
    const std::optional<LayerId> hit = is_text_object_at(app, point);
    if (!hit) return;
    const size_t index = text_caret_at_point(*app.doc.find_layer(*hit)->shape(), point);
    // The tool must be Text by the time text_edit_keys runs, as it closes a session found under
    // another tool.
    app.current_tool = Tool::Text;
    app.last_shape_tool = Tool::Text;
    TextEditSession& s = session_on(app, *hit, index, time);
    s.caret = s.anchor = index;
    s.state = TextEditSession::Typing;
    s.last_edit = time;
}

void new_text_box_at(AppState& app, PointF point, double time) {
    end_text_editing(app);
    ShapeObject box;
    box.tool = Tool::Text;
    box.style = app.prefs.styles.text;
    // The text starts where the user clicked, inside the box's margin.
    const float margin = box.style.font_size * 0.25f;
    // The box starts with both corners on one point. At font size 40 the margin is 10, so a click
    // at (100, 100) puts them at (90, 90).
    box.a = box.b = PointF{point.x - margin, point.y - margin};
    // On failure no layer is added, but the previous session has already ended.
    if (!fit_shape_in_notebook(app, box, time)) return;
    const LayerId id = push_text_layer(app.doc, std::move(box));
    open_session(app, id, 0, time);
    app.text_edit->created_here = true;
    app.text_edit->snapshot_taken = true;  // the creation is the session's undo step
    set_status(app, std::string(tr("Digite o texto direto na imagem. Clique num texto para editá-lo. Esc termina.")),
               time);
}

void edit_text_range(AppState& app, size_t start, size_t end, std::string_view replacement, double time) {
    ShapeObject* box = edited_text(app);
    if (!box) return;
    TextEditSession& s = *app.text_edit;
    Document& doc = app.doc;
    // Has to come before the text changes, so that the snapshot holds the old text.
    if (!s.snapshot_taken)
        push_undo_snapshot(doc);
    else
        ++doc.revision;  // one session is one undo step; later changes only count as changes
    const size_t length = utf8_length(box->text);
    if (start > end) std::swap(start, end);
    start = std::min(start, length);
    end = std::min(end, length);
    const size_t b0 = utf8_offset(box->text, start);
    const size_t b1 = b0 + utf8_offset(std::string_view(box->text).substr(b0), end - start);
    box->text.replace(b0, b1 - b0, replacement);
    // Counted in code points, not bytes: replacing [1, 3) of "hello" with "ab" gives "hablo" and
    // caret 3.
    s.caret = s.anchor = start + utf8_length(replacement);
    s.snapshot_taken = true;
    s.last_edit = time;
}

void move_text_caret(AppState& app, size_t index, bool extend, double time) {
    const ShapeObject* box = edited_text(app);
    if (!box) return;
    TextEditSession& s = *app.text_edit;
    s.caret = std::min(index, utf8_length(box->text));
    // Bringing the anchor along empties the selection.
    if (!extend) s.anchor = s.caret;
    s.last_edit = time;
}

}  // namespace bw
