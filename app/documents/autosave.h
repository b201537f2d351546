// Autosave copies: every open document that changed since it was created, opened or saved
// gets a complete notebook copy in the documents folder, rewritten in the background a moment
// after each change, and "session.json" lists the copies with their documents' own files so
// that the next start can bring the work back. The per-frame steps are hooks of the frame
// (autosave_current, autosave_step below).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/platform/frame_context.h"
#include "app/state/app_state.h"
#include "core/formats/file_lock.h"

namespace bw {

// The copy's file name in `folder` for a document: the stem of its file with ".bwnb", then
// "stem 2.bwnb" … "stem 9999.bwnb"; without a usable stem, or when those are taken,
// "Notebook1.bwnb" (a notebook) or "Image1.bwnb", "Image2.bwnb", … A name is taken when
// anything exists there or it is one of `taken` (other documents' copies).
std::filesystem::path choose_autosave_copy_path(const std::filesystem::path& folder,
                                                const std::optional<std::filesystem::path>& doc_path, bool notebook,
                                                const std::vector<std::filesystem::path>& taken);

// The copy paths of every open document other than the current one.
std::vector<std::filesystem::path> other_copy_paths(const AppState& app);

// Before the working copy is parked behind another tab: gives it a copy path when it needs
// one, waits for its job in flight and writes its copy now when the copy is behind (a failure
// goes to the status line; the park goes on).
void park_autosave_copy(AppState& app);

// Takes `path` as the document's copy, with this process's `lock` on it (none when no lock
// could be made); with `mark_saved` the document's present state counts as already in it.
// Waits for the job in flight first.
void adopt_autosave_copy(AutosaveState& state, std::filesystem::path path, std::shared_ptr<FileLock> lock,
                         const Document& doc, bool mark_saved);

// A free copy path for a document (`choose_autosave_copy_path`) that this process now holds
// locked: a name another running copy of the program holds is passed over.
RecoveryPath claim_autosave_copy_path(const std::filesystem::path& folder,
                                      const std::optional<std::filesystem::path>& doc_path, bool notebook,
                                      std::vector<std::filesystem::path> taken);

// Waits for the job in flight and forgets the copy; the file is deleted by the next
// `write_session`, after the session file no longer lists it (a failure is ignored).
void forget_autosave_copy(AppState& app, AutosaveState& state);

// Waits for the job in flight and forgets the copy without deleting the file.
void drop_autosave_copy(AppState& app, AutosaveState& state);

// True when the document has an autosave copy.
bool has_autosave_copy(const AutosaveState& state);

// The copy's path, when there is one.
std::optional<std::filesystem::path> autosave_copy_path(const AutosaveState& state);

// Before a document is saved to `target`: every other open document whose copy is `target`
// gets a new copy path (its copy is written again there), so that no file is both a saved
// document and another document's copy.
void move_copies_away_from(AppState& app, const std::filesystem::path& target);

// After a quit was cancelled: every parked document with work at risk and no copy (given up
// during the quit) gets a copy again, written at once, since only the document on screen is
// saved in the background.
void protect_parked_documents(AppState& app);

// The entries of "session.json": this process's documents with a copy, in tab order, then the
// entries of the file as it is now that belong to no document here and still stand for work:
// a copy another running copy of the program holds locked, or a copy left on disk by a run
// that ended (not one this process gave up). Entries outside the documents folder go.
std::vector<SessionDoc> session_docs(const AppState& app);

// The text of "session.json" for `session_docs` (session_file.h).
std::string session_text(const AppState& app);

// Rewrites the session file atomically (only when the state has a session path), under a
// lock shared by every running copy of the program; then deletes the copies given up since
// the last write. Failures are ignored: the old file stays, and so do those copies.
void write_session(AppState& app);

// Gives the current document an autosave-copy path once it differs from its baseline.
void autosave_current(AppState& app);

// Collects the autosave worker's results, sends a job when one is due, reports errors.
void autosave_step(AppState& app, FrameContext& fx);

}  // namespace bw
