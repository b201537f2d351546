// The rules every document command shares: what it does first (end the on-canvas text
// editing), how a change of the selection alone is recorded for undo, and what it does
// last (move the document's requests into the application: view shift after notebook
// growth, status text, fit request, tool reset). Commands take `AppState` and the frame time.
#pragma once

#include <optional>

#include "app/state/app_state.h"
#include "core/model/notebook_growth.h"

namespace bw {

// Closes an open on-canvas text session. A text box left empty (only white space) is
// removed; when the session created it, its creation step leaves the undo history too, so
// the box vanishes without a trace. Nothing when no session is open.
void end_text_editing(AppState& app);

// Closes an open text session without removing an empty box (undo and redo, whose
// restored layers already hold the right boxes).
void close_text_editing(AppState& app);

// True when the two selections differ: one of them is absent, or their bounds or mask
// bytes differ.
bool selection_changed(const std::optional<SelectionMask>& before, const std::optional<SelectionMask>& after);

// The document's selection when it covers the page it was made on; nothing without one or
// for a stale one.
const SelectionMask* page_selection(const Document& doc);

// Records one undo step that brings `before` back, when the selection changed since; the
// edit revision counter is kept, so a selection change alone is no unsaved work.
void record_selection_change(AppState& app, std::optional<SelectionMask> before);

// `grow_notebook_canvas` for a gesture under way: when the page grows, the view stops
// fitting it and keeps its zoom and place, since refitting would rescale the page under a
// stroke or a text box being typed and they would leave the pointer.
Result<GrowShift> grow_notebook_under_view(AppState& app, int64_t x0, int64_t y0, int64_t x1, int64_t y1);

// Moves the document's requests into the application: the view follows a notebook that
// grew to the left or top, a status text goes to the status line at `time`, a fit request
// refits the view, a tool-reset request picks the Move tool.
void after_edit_bookkeeping(AppState& app, double time);

}  // namespace bw
