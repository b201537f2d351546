// What a document's recovery copy holds, kept by the interface beside each open document:
// whether the copy matches a state of the document, the job with the worker, the copy's
// path and the last error; and the operations that apply the worker's results to it.
// Touched only on the interface thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/channel.h"
#include "core/formats/file_lock.h"
#include "core/formats/save_worker.h"
#include "core/model/document.h"

namespace bw {

struct RecoveryPath {
    std::filesystem::path path;
    uint8_t marker = 0;  // the interface's own, sent with every job
    // This process's claim on the copy (see file_lock.h), held as long as the path is kept;
    // none when no lock could be made.
    std::shared_ptr<FileLock> lock;
};

struct SavedState {
    bool saved = false;
    uint64_t saved_fingerprint = 0;  // meaningful only while `saved`
    bool pending = false;            // a job of this document is with its worker
    std::optional<Sender<SaveJob>> jobs;
    std::optional<Receiver<SaveResult>> results;
    double last_attempt = -std::numeric_limits<double>::infinity();  // seconds
    std::optional<RecoveryPath> recovery_path;
    std::optional<std::string> last_error;
    // A recovery copy given up by `mark_saved` while its job was still running: deleted when
    // that job's result arrives, so the worker cannot bring it back afterwards (its lock is
    // kept until then).
    std::optional<RecoveryPath> delete_after_pending;
    // How long `mark_saved`, `forget_recovery` and `set_recovery` wait for a job in flight.
    std::chrono::milliseconds wait_bound = kPendingSaveWait;
};

// Records one result: clears `pending`; an error becomes `last_error`; a success for the
// current recovery path marks its fingerprint as saved and clears `last_error`.
void apply_save_result(SavedState& state, const SaveResult& result);

// Applies, in arrival order, every result that has arrived, without waiting; returns them.
std::vector<SaveResult> drain_save_results(SavedState& state);

// Waits up to `bound` for the pending job's result and applies it, then drains the rest.
// Returns false when the job is still running after `bound` (it stays pending; the interface
// then says that the recovery copy is still being written).
bool wait_for_pending_save(SavedState& state, std::chrono::milliseconds bound);
// The same with the record's own `wait_bound`.
bool wait_for_pending_save(SavedState& state);

// The document is stored in its own file: waits for the pending job, deletes the recovery
// copy (errors ignored) and forgets it; clears `saved` and `last_error`. When the wait runs
// out the copy is deleted once the job's result arrives. False when the wait ran out.
bool mark_saved(SavedState& state);

// `mark_saved` without the deletion: waits for the pending job, clears `recovery_path`,
// `saved` and `last_error`, and hands the copy over for the caller to delete (after it has
// written the session file without it). When the wait ran out the copy stays with the record
// and is deleted once the job's result arrives; nothing is handed over then.
std::optional<RecoveryPath> give_up_recovery(SavedState& state);

// Waits for the pending job and forgets the recovery path without deleting the file; clears
// `saved`. False when the wait ran out.
bool forget_recovery(SavedState& state);

// Waits for the pending job and takes a new recovery path; with `already_stored` the
// document's present state counts as stored in that copy. Clears `last_error`. False when
// the wait ran out.
bool set_recovery(SavedState& state, RecoveryPath recovery, const Document& doc, bool already_stored);

// "A cópia de recuperação ainda está sendo gravada.", translated: shown when a wait ran out.
std::string pending_save_notice();

}  // namespace bw
