// Reading a whole file into memory for the open code, with the system's texts on failure.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "core/base/result.h"

namespace bw {

// A regular file open for reading; the descriptor is closed with it.
struct ReadableFile {
    int fd = -1;
    uint64_t size = 0;  // from its metadata when opened: a hint, files can change
    ReadableFile() = default;
    ReadableFile(ReadableFile&& o) noexcept;
    ReadableFile& operator=(ReadableFile&&) = delete;
    ~ReadableFile();
};

// Opens `path` for reading when it is a regular file; fails with the system's text, also
// for a folder, pipe or device (never waits for a pipe's writer).
Result<ReadableFile> open_regular_file(const std::filesystem::path& path);

// The file's size from its metadata (links followed); fails with the system's text.
Result<uint64_t> file_size_of(const std::filesystem::path& path);

// Every byte of the file; fails with the system's text ("… (os error N)"), also for a
// folder, pipe or device, or the out-of-memory text when the file does not fit in memory.
Result<std::vector<uint8_t>> read_file_bytes(const std::filesystem::path& path);

}  // namespace bw
