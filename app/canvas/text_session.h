// On-canvas text editing: opening a session on a text box (a press or click of the Text
// tool, a new box, a double click with the Move tool), the mouse selection, and the edits
// and caret moves the keyboard makes (text_edit_keys.cpp). The session is the state's
// `text_edit`; `end_text_editing` (command_conventions.h) closes it. Caret and anchor are
// code point indexes, clamped to the text wherever they are used.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/state/app_state.h"

namespace bw {

// The text object the open session edits; null without a session or when its layer no
// longer holds a text object.
ShapeObject* edited_text(AppState& app);
const ShapeObject* edited_text(const AppState& app);

// The topmost visible layer holding a text object whose (turned) box contains the page
// point; nothing when there is none.
std::optional<LayerId> is_text_object_at(const AppState& app, PointF point);

// The caret index nearest to the page point in the box.
size_t text_caret_at_point(const ShapeObject& box, PointF point);

// The session's selection as (start, end), clamped to `length` characters.
std::pair<size_t, size_t> text_selection(const TextEditSession& session, size_t length);

// The selected text of the open session (empty without a selection or session).
std::string selected_text(const AppState& app);

// The Text tool's press at a page point: on a text object, opens it for editing when it is
// not the one being edited, puts the caret there (Shift keeps the anchor) and starts a
// mouse selection. Elsewhere nothing happens.
void begin_text_editing_at(AppState& app, PointF point, bool shift, double time);

// The Text tool's click: on a text object as the press, without the mouse selection;
// elsewhere the session ends and a new empty box opens there.
void text_tool_click(AppState& app, PointF point, bool shift, double time);

// While the mouse selects: the caret follows the page point.
void text_selection_drag(AppState& app, PointF point, double time);
// The mouse selection ends; the session goes on typing.
void text_selection_stop(AppState& app);

// The Text tool's double click while editing: the word around the caret is selected.
void select_word_at_caret(AppState& app, double time);

// The Move tool's double click: on a text object the tool becomes Text and the object opens
// with the caret at the point.
void edit_text_from_move_tool(AppState& app, PointF point, double time);

// A new empty box of the text preset at the page point (less its margin), as a new layer
// "Texto n" with one undo step, opened for editing. Nothing when a notebook page cannot
// grow to hold it.
void new_text_box_at(AppState& app, PointF point, double time);

// Replaces characters [start, end) of the edited text (clamped, either order) with
// `replacement`; the caret and anchor go after it. The session's first change records its
// undo step, later ones only count as changes. Nothing without a session or text object.
void edit_text_range(AppState& app, size_t start, size_t end, std::string_view replacement, double time);

// Moves the caret to `index` (clamped); without `extend` the anchor follows.
void move_text_caret(AppState& app, size_t index, bool extend, double time);

}  // namespace bw
