// The checked system calls that the writers of whole files share (the atomic replacement and
// the user's exports): opens, writes and flushes retried after signals, writes carried on
// until every byte is out, the check of a target about to be replaced, and the flush of a
// folder after a rename.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "core/base/result.h"

namespace bw {

// open(2), retried while a signal interrupts it; -1 with errno on failure.
int open_retrying(const char* path, int flags, mode_t mode);

// fsync(2), retried while a signal interrupts it; 0 on success.
int fsync_retrying(int fd);

// Writes every byte; fails with the system's text.
Status write_whole(int fd, std::span<const uint8_t> bytes);

// When `target` is a file to be replaced by a rename: the permissions the new file keeps.
// A target without any write permission, or one this process may not write, is refused with
// the system's text (the rename would replace it without asking). Nothing for no file.
Result<std::optional<mode_t>> replaceable_target_mode(const std::filesystem::path& target);

// Flushes the folder's entries to the device, so that a rename into it survives a crash;
// a folder that cannot be flushed is not an error (the file is complete by then).
void sync_folder(const std::filesystem::path& folder);

}  // namespace bw
