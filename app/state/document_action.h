// A file action that may discard a document and so may have to wait for the save-changes
// prompt: it is kept in `AppState::pending_action` while the prompt asks.
#pragma once

#include <filesystem>
#include <optional>

namespace bw {

struct DocumentAction {
    enum class Kind : uint8_t { OpenDialog, OpenPath, NewImage, NewFromClipboard, CloseImage, Quit };
    Kind kind = Kind::Quit;
    std::filesystem::path path;  // OpenPath only

    static DocumentAction quit() { return {Kind::Quit, {}}; }
};

}  // namespace bw
