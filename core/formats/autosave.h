// The interface's side of keeping recovery copies: the per-frame autosave step of the
// document on screen, the immediate write before a document is parked behind another tab,
// and the user's own save into the document's file. The clock is the caller's (seconds).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/base/result.h"
#include "core/formats/save_snapshot.h"
#include "core/formats/saved_state.h"
#include "core/model/document.h"

namespace bw {

struct AutosaveOutcome {
    // A text to show in the status line ("Não foi possível gravar as alterações: …"), given
    // once when an error appears and not again while it stays.
    std::optional<std::string> message;
    // The recovery copy is behind the document: run this step again within this many
    // seconds, even while the user is idle.
    std::optional<double> recheck_after;
};

// One frame's autosave of the current document: applies arrived results, then sends a job
// when the document has a recovery path, no job is pending, nothing is being drawn (`busy`
// covers the interface's own editing states), the page is not empty, the copy is behind and
// `kAutosaveSpacing` has passed since the last job. Starts the document's worker (with a
// runner from `runners`) on its first job. Never waits.
AutosaveOutcome autosave_step(SavedState& state, Document& doc, double now, bool busy, GridMode grid,
                              const SaveRunnerFactory& runners = make_notebook_runner);

// Starts a worker thread for the record (dropping older channels). Ends the program with
// "failed to spawn thread" when no thread can be started.
void start_save_worker(SavedState& state, const SaveRunnerFactory& runners = make_notebook_runner);

// Before the document is parked behind another tab: waits for its job, then, when its copy
// is behind, writes it at once on this thread. Returns a text to show on failure, or the
// pending notice when the worker did not finish in time (nothing is written then, as the
// worker still owns the file).
std::optional<std::string> save_recovery_now(SavedState& state, Document& doc, GridMode grid);

// The user's Save and Save As: the container of the document as `request` asks (history,
// view, grid) written atomically to `target`; only after that succeeded is the recovery
// copy deleted (`mark_saved`). Fails with the writer's or the system's text.
Status save_notebook_file(SavedState& state, Document& doc, const std::filesystem::path& target,
                          const SaveRequest& request);

// The text that wraps a failed save's error for the status line.
std::string save_failed_message(const std::string& error);

}  // namespace bw
