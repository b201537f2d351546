/*
 * Keeps the interface's record of a recovery copy in step with what the save worker reports.
 * Results come in through a drain or a bounded wait, and both pass them to apply_save_result. The
 * operations that change or drop the recovery path wait first, so that a late result is not taken
 * for news of the new state; when the wait runs out, pending stays set.
 */
#include "core/formats/saved_state.h"

#include <system_error>

#include "core/base/tr.h"
#include "core/formats/file_names.h"
#include "core/formats/save_snapshot.h"
#include "core/model/fingerprint.h"

namespace bw {

void apply_save_result(SavedState& state, const SaveResult& result) {
    state.pending = false;
    if (state.delete_after_pending && same_path(state.delete_after_pending->path, result.path)) {
        // The document went into its own file while this copy was being written: the copy
        // is not needed, whatever became of the write.
        std::error_code ec;
        std::filesystem::remove(result.path, ec);
        state.delete_after_pending.reset();
        return;
    }
    state.delete_after_pending.reset();
    if (result.error) {
        state.last_error = result.error;
        return;
    }
    // Only a result for the current path may mark the record as saved. The fingerprint stored is
    // the one taken with the snapshot, not the document's present one, so edits made during the
    // write still count as unsaved.
    if (state.recovery_path && same_path(state.recovery_path->path, result.path)) {
        state.saved = true;
        state.saved_fingerprint = result.fingerprint;
        state.last_error.reset();
    }
}

std::vector<SaveResult> drain_save_results(SavedState& state) {
    std::vector<SaveResult> out;
    while (state.results) {
        std::optional<SaveResult> r = state.results->try_recv();
        if (!r) break;
        apply_save_result(state, *r);
        out.push_back(std::move(*r));
    }
    // A worker that ended without answering owes nothing more; the next job starts anew.
    if (state.pending && state.results && state.results->closed()) state.pending = false;
    return out;
}

bool wait_for_pending_save(SavedState& state, std::chrono::milliseconds bound) {
    if (state.pending) {
        if (!state.results) {
            state.pending = false;
        } else {
            // An empty answer means either that the time ran out or that the channel closed;
            // closed() tells the two apart.
            std::optional<SaveResult> r = state.results->recv_for(bound);
            if (r) {
                apply_save_result(state, *r);
            } else if (state.results->closed()) {
                state.pending = false;  // the worker ended without answering
            } else {
                return false;
            }
        }
    }
    drain_save_results(state);
    return true;
}

bool wait_for_pending_save(SavedState& state) { return wait_for_pending_save(state, state.wait_bound); }

std::optional<RecoveryPath> give_up_recovery(SavedState& state) {
    const bool finished = wait_for_pending_save(state);
    // Moving out of an optional leaves it engaged with a moved-from value, hence the explicit
    // reset on the next line.
    std::optional<RecoveryPath> old = std::move(state.recovery_path);
    state.recovery_path.reset();
    state.saved = false;
    state.last_error.reset();
    // The worker may still write this file, so deleting it now could be undone by that write. The
    // path goes to delete_after_pending, and apply_save_result removes the file when the answer
    // comes.
    if (old && !finished) {
        state.delete_after_pending = std::move(old);
        old.reset();
    }
    return old;
}

bool mark_saved(SavedState& state) {
    if (std::optional<RecoveryPath> old = give_up_recovery(state)) {
        std::error_code ec;
        std::filesystem::remove(old->path, ec);  // already gone or locked: nothing to report
        return true;
    }
    // give_up_recovery hands over nothing both when there was no copy and when the wait ran out.
    // Only in the second case is pending still set.
    return !state.pending;
}

bool forget_recovery(SavedState& state) {
    const bool finished = wait_for_pending_save(state);
    state.recovery_path.reset();
    state.saved = false;
    return finished;
}

bool set_recovery(SavedState& state, RecoveryPath recovery, const Document& doc, bool already_stored) {
    const bool finished = wait_for_pending_save(state);
    // A copy waiting to be deleted under the same name is the new copy now.
    if (state.delete_after_pending && same_path(state.delete_after_pending->path, recovery.path))
        state.delete_after_pending.reset();
    state.recovery_path = std::move(recovery);
    // With already_stored false the old fingerprint is left in place, which does no harm because
    // it counts only while saved is true.
    state.saved = already_stored;
    if (already_stored) state.saved_fingerprint = document_fingerprint(doc);
    state.last_error.reset();
    return finished;
}

std::string pending_save_notice() { return std::string(tr("A cópia de recuperação ainda está sendo gravada.")); }

}  // namespace bw
