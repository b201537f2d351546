/*
 * Moves documents between the working copy in `AppState` and their parked records. A change of tab
 * stores the current state in its slot, takes the target's record out, updates `current_doc` and
 * then activates that record. Between operations the current slot is empty and the other slots
 * hold records; code that indexes `docs` relies on this.
 */
#include "app/documents/document_tabs.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "app/canvas/layer_textures.h"
#include "app/commands/command_conventions.h"
#include "app/documents/autosave.h"

namespace bw {
namespace {

DocumentRecord new_document_record() { return DocumentRecord{}; }

// Editing state that refers to the document just left; kept, it would be applied to the layers of
// the next one.
void discard_transient_state(AppState& app) {
    // Only releasing is needed here, which asks nothing of the graphics device (so that this
    // also runs without a window).
    TextureBackend release_only{platform::create_texture, platform::update_texture, platform::release_texture, 0};
    release_only.release_target = platform::release_render_target;
    clear_layer_textures(app, release_only);
    app.text_preview.reset();
    app.font_preview.reset();
    app.text_edit.reset();
    app.rename_buffer.reset();  // layer ids repeat between documents
    app.gesture = CanvasGesture{};
    app.layer_transform.reset();
    app.transform_request.reset();
    app.resize_dialog.reset();
    app.colour_dialog.reset();
    app.selection_ops_dialog.reset();
    app.colour_click_history.clear();
    app.selection_ops_history.clear();
}

}  // namespace

void new_document_tab(AppState& app) {
    if (app.doc.width == 0 || app.doc.height == 0) return;
    // Ends while `app.doc` is still the document being edited; activation later merely resets
    // `text_edit`.
    end_text_editing(app);
    DocumentRecord parked = store_document_state(app);
    app.docs[app.current_doc] = std::move(parked);
    app.docs.emplace_back();
    app.current_doc = app.docs.size() - 1;
    activate_document_state(app, new_document_record());
}

// The copy is parked first because it needs the document and autosave state that the next lines
// move out. Baselines and view are copied and stay behind as stale values, so a caller must
// activate another record afterwards.
DocumentRecord store_document_state(AppState& app) {
    park_autosave_copy(app);
    DocumentRecord r;
    r.doc = std::exchange(app.doc, Document{});
    r.doc_path = std::exchange(app.doc_path, std::nullopt);
    r.autosave = std::exchange(app.autosave, AutosaveState{});
    r.layered_save_fingerprint = std::exchange(app.layered_save_fingerprint, std::nullopt);
    r.baseline_layers_hash = app.baseline_layers_hash;
    r.baseline_revision = app.baseline_revision;
    r.view_zoom = app.view_zoom;
    r.view_pan = app.view_pan;
    r.fit_view = app.fit_view;
    r.changes_dismissed = std::exchange(app.changes_dismissed, false);
    return r;
}

// Mirrors `store_document_state`: a field added to one must be added to the other, or it leaks
// from one tab into the next.
void activate_document_state(AppState& app, DocumentRecord record) {
    app.doc = std::move(record.doc);
    app.doc_path = std::move(record.doc_path);
    app.autosave = std::move(record.autosave);
    app.layered_save_fingerprint = record.layered_save_fingerprint;
    app.baseline_layers_hash = record.baseline_layers_hash;
    app.baseline_revision = record.baseline_revision;
    app.view_zoom = record.view_zoom;
    app.view_pan = record.view_pan;
    app.fit_view = record.fit_view;
    app.changes_dismissed = record.changes_dismissed;
    discard_transient_state(app);
}

void switch_document_tab(AppState& app, size_t index) {
    if (index == app.current_doc || index >= app.docs.size()) return;
    if (!app.docs[index]) return;  // only the current slot is empty
    end_text_editing(app);
    // The target stays in its slot while the current document is stored: a session file
    // written meanwhile (a copy path just chosen) still lists every document.
    DocumentRecord parked = store_document_state(app);
    // Fills the old slot before `current_doc` changes, since the index still names the document
    // being parked.
    app.docs[app.current_doc] = std::move(parked);
    DocumentRecord target = std::move(*app.docs[index]);
    app.docs[index].reset();
    app.current_doc = index;
    activate_document_state(app, std::move(target));
}

// Nothing is stored: activation overwrites the working copy, so the caller must deal with its
// autosave copy beforehand.
void remove_current_tab(AppState& app) {
    if (app.docs.size() < 2) return;
    app.docs.erase(app.docs.begin() + static_cast<std::ptrdiff_t>(app.current_doc));
    // Removing the last of three tabs (index 2) leaves two, and min(2, 1) selects index 1.
    // Removing index 0 keeps 0, now the former second tab.
    app.current_doc = std::min(app.current_doc, app.docs.size() - 1);
    assert(app.docs[app.current_doc]);
    DocumentRecord next = std::move(*app.docs[app.current_doc]);
    app.docs[app.current_doc].reset();
    activate_document_state(app, std::move(next));
}

}  // namespace bw
