// The app's use of the notebook format: loading a ".bwnb" file's bytes into a document,
// building the bytes of one for a save, and the history count's dry run of the writer.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/state/app_state.h"
#include "core/base/result.h"
#include "core/formats/session_file.h"

namespace bw {

// What a loaded notebook asks the interface to restore besides the document.
struct NotebookLoad {
    uint8_t grid_mode = 0;
};

// Fills `fresh` (a new document) from the file's bytes, or returns the reader's message
// (translated) with `fresh` untouched.
Result<NotebookLoad> load_notebook_bytes(Document& fresh, std::span<const uint8_t> bytes);

// The complete notebook file of the current document, with the last 60 undo and redo steps
// when `with_history` is set. Fails with the writer's text.
Result<std::vector<uint8_t>> notebook_file_bytes(AppState& app, bool with_history);

// What a dry run of the notebook writer finds: of the (at most 60 + 60) history steps the
// snapshot holds, how many fit the history's size budget.
struct HistorySaveCount {
    uint64_t saved = 0, total = 0;
};

// Nothing when the dry run fails.
std::optional<HistorySaveCount> history_save_count(AppState& app);

using SessionEntry = SessionDoc;

}  // namespace bw
