// A file's bytes mapped read-only instead of read into a buffer, for opening large files: the
// system reads the pages as they are touched, and pages the reader is done with can be handed
// back, so a large file never sits in memory whole beside what is decoded from it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "core/base/result.h"

namespace bw {

class MappedFile {
public:
    // The whole file, mapped; fails with the system's text ("… (os error N)"), also for a
    // folder, pipe or device. An empty file gives no bytes.
    static Result<MappedFile> open(const std::filesystem::path& path);

    MappedFile(MappedFile&& o) noexcept;
    MappedFile& operator=(MappedFile&& o) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    std::span<const uint8_t> bytes() const { return {data_, size_}; }

    // Lets the system take back the pages lying wholly inside `part` (a part of bytes());
    // touching them again reads them from the file once more.
    void release(std::span<const uint8_t> part) const;

private:
    MappedFile() = default;
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace bw
