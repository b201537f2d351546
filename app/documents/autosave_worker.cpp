// The autosave copy's record and its background writing. Until the notebook writer and the
// save worker are in place, a copy path is chosen and listed but nothing is written.
#include <system_error>

#include "app/documents/autosave.h"
#include "app/frame_hooks.h"
#include "app/unsaved_work.h"

namespace bw {

bool has_autosave_copy(const AutosaveState& state) { return state.copy_path.has_value(); }

std::optional<std::filesystem::path> autosave_copy_path(const AutosaveState& state) { return state.copy_path; }

// Records the path only; the document and the flag are ignored. The fingerprint and the error are
// cleared so that nothing noted for a former path carries over.
void adopt_autosave_copy(AutosaveState& state, std::filesystem::path path, const Document&, bool) {
    state.copy_path = std::move(path);
    state.saved_fingerprint.reset();
    state.last_error.reset();
}

// Deletes the file straight away. A failed removal is ignored and the record is cleared all the
// same.
void forget_autosave_copy(AutosaveState& state) {
    if (state.copy_path) {
        std::error_code ec;
        std::filesystem::remove(*state.copy_path, ec);
    }
    state.copy_path.reset();
    state.saved_fingerprint.reset();
    state.last_error.reset();
}

// Leaves the file on disk, unlike forget_autosave_copy.
void drop_autosave_copy(AutosaveState& state) {
    state.copy_path.reset();
    state.saved_fingerprint.reset();
}

void park_autosave_copy(AppState& app) { autosave_current(app); }

void move_copies_away_from(AppState& app, const std::filesystem::path& target) {
    for (size_t i = 0; i < app.docs.size(); ++i) {
        if (i == app.current_doc || !app.docs[i]) continue;
        DocumentRecord& r = *app.docs[i];
        if (!r.autosave.copy_path || !(r.autosave.copy_path->compare(target) == 0) || !app.documents_folder) continue;
        // Built anew for each document, so a name just given to one is taken for the next.
        // other_copy_paths skips the current document, hence the extra entry below.
        std::vector<std::filesystem::path> taken = other_copy_paths(app);
        if (app.autosave.copy_path) taken.push_back(*app.autosave.copy_path);
        // The target may not exist on disk yet, so the check for existing files alone could choose
        // it again.
        taken.push_back(target);
        adopt_autosave_copy(r.autosave, choose_autosave_copy_path(*app.documents_folder, r.doc_path, r.doc.notebook, taken),
                            r.doc, false);
    }
}

void protect_parked_documents(AppState& app) {
    if (!app.documents_folder) return;
    for (size_t i = 0; i < app.docs.size(); ++i) {
        if (i == app.current_doc || !app.docs[i]) continue;
        DocumentRecord& r = *app.docs[i];
        // Documents that already have a copy keep their path; those without unsaved work get none.
        if (r.autosave.copy_path || !record_has_unsaved_work(r)) continue;
        std::vector<std::filesystem::path> taken = other_copy_paths(app);
        if (app.autosave.copy_path) taken.push_back(*app.autosave.copy_path);
        adopt_autosave_copy(r.autosave, choose_autosave_copy_path(*app.documents_folder, r.doc_path, r.doc.notebook, taken),
                            r.doc, false);
    }
    // Runs once after the loop, so a single write covers every path assigned above.
    write_session(app);
}

void autosave_step(AppState&, FrameContext&) {}

}  // namespace bw
