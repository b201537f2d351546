// The file flows that outlive a frame: the open or save dialog waiting for the user, the
// question whether to replace an existing file, and the File menu's cached history count.
// Kept in `AppState::files`; the dialog and prompt steps of the frame carry them on.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/state/document_action.h"

namespace bw {

// A save that waits for its target: the format key the dialog proposed, and the action that
// runs once the file is written (a close or quit that the save-changes prompt held back).
struct PendingSave {
    std::string key;
    std::optional<DocumentAction> then;
};

struct FileDialogFlow {
    enum class Kind : uint8_t { Open, Save };
    Kind kind = Kind::Open;
    bool as_layer = false;  // Open: the picked picture becomes a layer
    double time = 0;        // Open: the frame time of the frame that asked
    PendingSave save;       // Save
};

// The target exists: the user confirms replacing it, or goes back to the dialog.
struct OverwritePrompt {
    std::filesystem::path target;
    PendingSave save;
};

// The history count of the File menu for one state of the document.
struct HistoryCount {
    uint64_t revision = 0, undo_len = 0, redo_len = 0;
    uint64_t saved = 0, total = 0;
};

struct FileFlows {
    std::optional<FileDialogFlow> dialog;
    std::optional<OverwritePrompt> overwrite;
    bool history_fit_notice = false;
    std::optional<HistoryCount> history_count_cache;
};

}  // namespace bw
