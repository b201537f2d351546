// Reading a whole file into memory for the open code, with the system's texts on failure.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "core/base/result.h"

namespace bw {

// The file's size from its metadata (links followed); fails with the system's text.
Result<uint64_t> file_size_of(const std::filesystem::path& path);

// Every byte of the file; fails with the system's text ("… (os error N)"), also for a
// folder, pipe or device, or the out-of-memory text when the file does not fit in memory.
Result<std::vector<uint8_t>> read_file_bytes(const std::filesystem::path& path);

}  // namespace bw
