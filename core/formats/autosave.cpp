/*
 * Keeps a recovery copy of a document up to date, and writes the user's own saves. autosave_step
 * is called repeatedly: it collects finished results, compares the document's fingerprint with the
 * saved one and, when a copy is due, sends a snapshot over a channel to a worker thread.
 * save_recovery_now and save_notebook_file write on the calling thread instead. SavedState ties
 * these together, holding the channel ends, the pending flag and the last saved fingerprint.
 */
#include "core/formats/autosave.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "core/base/tr.h"
#include "core/formats/notebook_writer.h"

namespace bw {
namespace {

// Without a saved copy the stored fingerprint means nothing, so `saved` is tested first.
bool copy_behind(const SavedState& state, uint64_t fingerprint) {
    return !state.saved || state.saved_fingerprint != fingerprint;
}

SaveRequest recovery_request(GridMode grid) {
    SaveRequest req;
    req.grid = grid;
    req.view.reset();
    req.with_history = true;
    return req;
}

}  // namespace

std::string save_failed_message(const std::string& error) {
    return tr_fmt("Não foi possível gravar as alterações: {e}", {{"e", error}});
}

// The thread owns the far channel ends and the runner; the near ends replace whatever `state`
// held.
void start_save_worker(SavedState& state, const SaveRunnerFactory& runners) {
    auto [jobs_tx, jobs_rx] = make_channel<SaveJob>();
    auto [results_tx, results_rx] = make_channel<SaveResult>();
    SaveJobRunner run = runners();
    try {
        std::thread worker([jobs = std::move(jobs_rx), results = std::move(results_tx), run = std::move(run)]() mutable {
            // A name is a help for debugging only; failing to set it changes nothing.
            pthread_setname_np(pthread_self(), thread_name_prefix("gravação contínua").c_str());
            save_worker_main(std::move(jobs), std::move(results), std::move(run));
        });
        // Nobody joins a worker: it ends by itself once its document lets go of the channels.
        worker.detach();
    } catch (const std::system_error&) {
        std::fputs("failed to spawn thread\n", stderr);
        std::abort();
    }
    state.jobs = std::move(jobs_tx);
    state.results = std::move(results_rx);
}

AutosaveOutcome autosave_step(SavedState& state, Document& doc, double now, bool busy, GridMode grid,
                              const SaveRunnerFactory& runners) {
    // Read before the results are drained, so that a message goes out only when an error newly
    // appears, not on every step while it lasts.
    const bool had_error = state.last_error.has_value();
    drain_save_results(state);

    const uint64_t fingerprint = document_fingerprint(doc);
    const bool drawing = doc.pen_stroke.has_value() || doc.erase_gesture.has_value();
    if (state.recovery_path && !state.pending && !drawing && !busy && doc.width > 0 && doc.height > 0 &&
        copy_behind(state, fingerprint) && now - state.last_attempt >= kAutosaveSpacing) {
        // Set before the outcome is known, so failed attempts are spaced by kAutosaveSpacing as
        // well.
        state.last_attempt = now;
        state.pending = true;
        // The fingerprint travels with the job because the document may change before the copy is
        // written.
        SaveJob job{make_save_snapshot(doc, recovery_request(grid)), state.recovery_path->path,
                    state.recovery_path->marker, fingerprint};
        if (!state.jobs) start_save_worker(state, runners);
        if (!state.jobs->send(std::move(job))) {
            // The worker has ended; the next job starts a new one.
            state.pending = false;
            state.jobs.reset();
            state.last_error = std::string(tr("a gravação contínua parou inesperadamente e será reiniciada"));
        }
    }

    AutosaveOutcome out;
    if (!had_error && state.last_error) out.message = save_failed_message(*state.last_error);
    // Asked for while the copy is behind, even if this step sent nothing because of drawing, a
    // busy caller or the spacing.
    if (state.recovery_path && copy_behind(state, fingerprint)) out.recheck_after = kAutosaveRecheck;
    return out;
}

std::optional<std::string> save_recovery_now(SavedState& state, Document& doc, GridMode grid) {
    // A pending job may target the same recovery path, so it is waited for before the fingerprints
    // are compared.
    if (!wait_for_pending_save(state)) return pending_save_notice();
    if (!state.recovery_path || doc.width == 0 || doc.height == 0) return std::nullopt;
    const uint64_t fingerprint = document_fingerprint(doc);
    if (!copy_behind(state, fingerprint)) return std::nullopt;

    SaveSnapshot snapshot = make_save_snapshot(doc, recovery_request(grid));
    SaveCache cache = new_save_cache();
    Status written = write_notebook_file(snapshot, state.recovery_path->path, cache);
    if (!written) return save_failed_message(written.error());
    // Reached only after a successful write; a failed one leaves the copy marked as behind, so a
    // later step tries again.
    state.saved = true;
    state.saved_fingerprint = fingerprint;
    return std::nullopt;
}

Status save_notebook_file(SavedState& state, Document& doc, const std::filesystem::path& target,
                          const SaveRequest& request) {
    SaveSnapshot snapshot = make_save_snapshot(doc, request);
    SaveCache cache = new_save_cache();
    // A failed write returns before mark_saved, leaving the saved state as it was.
    if (Status written = write_notebook_file(snapshot, target, cache); !written) return written;
    mark_saved(state);
    return {};
}

}  // namespace bw
