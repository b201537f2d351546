// The user's save to a ".bwnb": the whole document, with the undo history when the File menu
// asked for it, built in memory and written through a temporary file beside the target.
#pragma once

#include <filesystem>

#include "app/state/app_state.h"
#include "core/base/result.h"

namespace bw {

// Writes the current document as a notebook file at `path`. Takes the request for the undo
// history (`include_undo_history`) and switches it off, whether the save succeeds or not.
// Fails with the writer's or the system's text.
Status save_notebook_file(AppState& app, const std::filesystem::path& path);

}  // namespace bw
