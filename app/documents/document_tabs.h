// The open documents as tabs. The current document lives in `AppState` as the working copy;
// every other one is parked in its slot of `docs` as a `DocumentRecord`, and the current slot
// holds no record. These operations are the only ways state moves between the two.
#pragma once

#include <cstddef>

#include "app/state/app_state.h"

namespace bw {

// Makes a new empty document current in a tab added at the end, keeping the current one
// parked in its tab; a current document without a page is reused instead (no tab added).
void new_document_tab(AppState& app);

// Moves the working copy (document, file, autosave copy, baselines, view) into a record,
// after bringing its autosave copy up to date; the working copy is left empty.
DocumentRecord store_document_state(AppState& app);

// Makes the record's state the working copy and drops the transient editing state that
// belonged to the previous document (textures, text session, gesture, transform, dialogs).
void activate_document_state(AppState& app, DocumentRecord record);

// Makes tab `index` current. Nothing for the current tab or an index past the end.
void switch_document_tab(AppState& app, size_t index);

// Drops the current document with its tab (only when there are two or more) and makes the
// tab now at its place current, or the new last one.
void remove_current_tab(AppState& app);

// The number of open documents.
inline size_t open_document_count(const AppState& app) { return app.docs.size(); }

}  // namespace bw
