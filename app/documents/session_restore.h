// What the user sees first: the file named on the command line, or else the documents of the
// previous run, read back from the autosave copies that "session.json" lists. Runs once,
// before the first frame; the frame step `open_startup_documents` below is this.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/state/app_state.h"
#include "app/documents/notebook_io.h"

namespace bw {

// Whether a session entry may be restored: its copy is a ".bwnb" directly inside the
// documents folder, is a regular file (not a link), is not its own original, and was not
// restored already. Anything else, hand-made or damaged, could make the program write over
// or delete a file of the user's.
bool trusted_session_entry(const SessionEntry& entry, const std::filesystem::path& documents_folder,
                           const std::vector<std::filesystem::path>& restored);

// The part of that which does not look at the disk: a ".bwnb" directly inside the documents
// folder, not its own original.
bool session_entry_in_documents_folder(const SessionEntry& entry, const std::filesystem::path& documents_folder);

// A regular file, not a link, is at `p`.
bool is_regular_file_not_link(const std::filesystem::path& p);

// Reopens every trusted entry's copy in a tab of its own, the copy adopted as the document's
// autosave copy and the entry's original as its file; rewrites the session file when any
// came back. A copy that cannot be read or opened stays on disk and listed in the session
// file, and the status line says which one and why.
void restore_session(AppState& app);

// Opens the file named on the command line, or else restores the previous session.
void open_startup_documents(AppState& app, const std::optional<std::filesystem::path>& startup_path);

}  // namespace bw
