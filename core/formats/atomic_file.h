// Replacing a file whole or not at all: the new content goes to a temporary file beside the
// target, is flushed to the device and renamed over the target. Serves the recovery copies,
// the session file and the user's own saves.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "core/base/result.h"

namespace bw {

// Writes `content` to `target` through ".<name>.tmp" in the same folder, creating missing
// folders. On failure returns the system's text ("… (os error N)") and leaves the target as
// it was and no temporary file; a read-only target (no write permission bit) is refused.
Status write_file_atomically(const std::filesystem::path& target, std::span<const uint8_t> content);

// The temporary file that `write_file_atomically` uses for `target`.
std::filesystem::path atomic_temp_path(const std::filesystem::path& target);

// The system's description of an error number followed by " (os error N)".
std::string os_error_text(int err);

// Gives the file at `from` the name `to` only when nothing is there: true when it moved;
// false when `to` is taken (`taken` then true) or the system refused.
bool move_to_free_name(const std::filesystem::path& from, const std::filesystem::path& to, bool& taken);

}  // namespace bw
