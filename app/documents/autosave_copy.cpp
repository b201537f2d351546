// The autosave copy's record and its writing: in the background once a frame for the current
// document, at once on this thread for a document about to be parked.
#include <system_error>

#include "app/documents/autosave.h"
#include "app/state/unsaved_work.h"
#include "core/formats/autosave.h"

namespace bw {
namespace {

GridMode grid_of(const AppState& app) { return app.doc.notebook ? static_cast<GridMode>(app.grid_mode) : GridMode::Off; }

// Writes a parked document's copy now: only the document on screen is saved in the
// background, so a parked one whose copy is behind would otherwise stay behind.
void write_record_copy(AppState& app, DocumentRecord& r) {
    const GridMode grid = r.doc.notebook ? static_cast<GridMode>(app.grid_mode) : GridMode::Off;
    if (std::optional<std::string> error = save_recovery_now(r.autosave, r.doc, grid))
        set_status(app, std::move(*error), frame_time_now(app));
}

// Every copy path in use, the current document's included, and `also`.
std::vector<std::filesystem::path> copies_in_use(const AppState& app, const std::optional<std::filesystem::path>& also) {
    std::vector<std::filesystem::path> taken = other_copy_paths(app);
    if (auto p = autosave_copy_path(app.autosave)) taken.push_back(*p);
    if (also) taken.push_back(*also);
    return taken;
}

}  // namespace

bool has_autosave_copy(const AutosaveState& state) { return state.recovery_path.has_value(); }

std::optional<std::filesystem::path> autosave_copy_path(const AutosaveState& state) {
    if (!state.recovery_path) return std::nullopt;
    return state.recovery_path->path;
}

void adopt_autosave_copy(AutosaveState& state, std::filesystem::path path, std::shared_ptr<FileLock> lock,
                         const Document& doc, bool mark_saved) {
    set_recovery(state, RecoveryPath{std::move(path), 0, std::move(lock)}, doc, mark_saved);
}

void forget_autosave_copy(AppState& app, AutosaveState& state) {
    const std::optional<std::filesystem::path> copy = autosave_copy_path(state);
    // The copy is deleted only after the session file stops listing it: a program killed in
    // between leaves a listed copy (or an unlisted one), never a listed copy that is gone.
    if (std::optional<RecoveryPath> old = give_up_recovery(state))
        app.copies_to_delete.push_back(std::move(*old));
    else if (copy)
        app.released_copies.push_back(*copy);  // deleted when its job in flight reports
}

void drop_autosave_copy(AppState& app, AutosaveState& state) {
    if (const std::optional<std::filesystem::path> copy = autosave_copy_path(state)) app.released_copies.push_back(*copy);
    forget_recovery(state);
}

void park_autosave_copy(AppState& app) {
    autosave_current(app);
    if (std::optional<std::string> error = save_recovery_now(app.autosave, app.doc, grid_of(app)))
        set_status(app, std::move(*error), frame_time_now(app));
}

void move_copies_away_from(AppState& app, const std::filesystem::path& target) {
    if (!app.documents_folder) return;
    bool moved = false;
    for (size_t i = 0; i < app.docs.size(); ++i) {
        if (i == app.current_doc || !app.docs[i]) continue;
        DocumentRecord& r = *app.docs[i];
        const auto copy = autosave_copy_path(r.autosave);
        if (!copy || copy->compare(target) != 0) continue;
        app.released_copies.push_back(*copy);  // it becomes the saved file: never listed again
        RecoveryPath claimed =
            claim_autosave_copy_path(*app.documents_folder, r.doc_path, r.doc.notebook, copies_in_use(app, target));
        adopt_autosave_copy(r.autosave, std::move(claimed.path), std::move(claimed.lock), r.doc, false);
        write_record_copy(app, r);
        moved = true;
    }
    if (moved) write_session(app);
}

void protect_parked_documents(AppState& app) {
    if (!app.documents_folder) return;
    bool given = false;
    for (size_t i = 0; i < app.docs.size(); ++i) {
        if (i == app.current_doc || !app.docs[i]) continue;
        DocumentRecord& r = *app.docs[i];
        if (has_autosave_copy(r.autosave) || !record_has_unsaved_work(r)) continue;
        RecoveryPath claimed =
            claim_autosave_copy_path(*app.documents_folder, r.doc_path, r.doc.notebook, copies_in_use(app, {}));
        adopt_autosave_copy(r.autosave, std::move(claimed.path), std::move(claimed.lock), r.doc, false);
        write_record_copy(app, r);
        given = true;
    }
    if (given) write_session(app);
}

void autosave_step(AppState& app, FrameContext& fx) {
    // Editing states of the interface whose result is not in the document yet.
    const bool busy = app.text_edit.has_value() || app.gesture.shape.has_value() || app.layer_transform.has_value();
    const AutosaveOutcome out = bw::autosave_step(app.autosave, app.doc, fx.time, busy, grid_of(app));
    if (out.message) set_status(app, *out.message, fx.time);
    if (out.recheck_after) fx.request_repaint_after(*out.recheck_after);
}

}  // namespace bw
