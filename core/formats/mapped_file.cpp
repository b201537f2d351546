/*
 * Wraps one private read-only mapping whose single owner is the object with a non-null pointer:
 * opening creates it, moves hand it on, and destruction unmaps it.
 */
#include "core/formats/mapped_file.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/formats/atomic_file.h"
#include "core/formats/file_read.h"

namespace bw {

Result<MappedFile> MappedFile::open(const std::filesystem::path& path) {
    Result<ReadableFile> file = open_regular_file(path);
    if (!file) return fail(file.error());
    MappedFile m;
    // mmap refuses a length of zero, so an empty file keeps the null pointer, which the destructor
    // and release() take as nothing mapped.
    if (file->size == 0) return m;
    void* p = ::mmap(nullptr, size_t(file->size), PROT_READ, MAP_PRIVATE, file->fd, 0);
    if (p == MAP_FAILED) return fail(os_error_text(errno));
    m.data_ = static_cast<const uint8_t*>(p);
    m.size_ = size_t(file->size);
    return m;
}

// The source is left null, so its destructor does not unmap the pages now owned here.
MappedFile::MappedFile(MappedFile&& o) noexcept
    : data_(std::exchange(o.data_, nullptr)), size_(std::exchange(o.size_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& o) noexcept {
    if (this != &o) {
        if (data_) ::munmap(const_cast<uint8_t*>(data_), size_);
        data_ = std::exchange(o.data_, nullptr);
        size_ = std::exchange(o.size_, 0);
    }
    return *this;
}

MappedFile::~MappedFile() {
    if (data_) ::munmap(const_cast<uint8_t*>(data_), size_);
}

void MappedFile::release(std::span<const uint8_t> part) const {
    if (!data_ || part.empty() || part.data() < data_ || part.data() + part.size() > data_ + size_) return;
    static const uintptr_t page = uintptr_t(::sysconf(_SC_PAGESIZE));
    // Start rounds up and end down, sparing neighbours' bytes on shared pages: with 4096-byte
    // pages, addresses 100 to 9000 release 4096 to 8192.
    const uintptr_t start = (reinterpret_cast<uintptr_t>(part.data()) + page - 1) / page * page;
    const uintptr_t end = (reinterpret_cast<uintptr_t>(part.data()) + part.size()) / page * page;
    // The mapping is private and never written, so dropping its pages loses nothing.
    if (end > start) ::madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
}

}  // namespace bw
