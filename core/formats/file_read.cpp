#include "core/formats/file_read.h"

#include <cerrno>
#include <algorithm>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/formats/atomic_file.h"
#include "core/formats/decoded_picture.h"
#include "core/formats/file_io.h"

namespace bw {

Result<uint64_t> file_size_of(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return fail(os_error_text(errno));
    return static_cast<uint64_t>(st.st_size);
}

ReadableFile::ReadableFile(ReadableFile&& o) noexcept : fd(o.fd), size(o.size) { o.fd = -1; }

ReadableFile::~ReadableFile() {
    if (fd >= 0) ::close(fd);
}

Result<ReadableFile> open_regular_file(const std::filesystem::path& path) {
    // Without O_NONBLOCK, opening a named pipe would wait for a writer that may never come.
    ReadableFile f;
    f.fd = open_retrying(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
    if (f.fd < 0) return fail(os_error_text(errno));
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) return fail(os_error_text(errno));
    if (S_ISDIR(st.st_mode)) return fail(os_error_text(EISDIR));
    // A pipe or a device has no end to read up to (/dev/zero would fill the memory).
    if (!S_ISREG(st.st_mode)) return fail(os_error_text(EINVAL));
    f.size = st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0;
    return f;
}

Result<std::vector<uint8_t>> read_file_bytes(const std::filesystem::path& path) {
    Result<ReadableFile> file = open_regular_file(path);
    if (!file) return fail(file.error());
    const int fd = file->fd;
    std::vector<uint8_t> bytes;
    try {
        // The size is a hint only: a file may grow or shrink while it is read, and some
        // (/proc) report none. One byte more than the size lets the end be seen without
        // growing the buffer.
        const size_t want = file->size > 0 ? static_cast<size_t>(file->size) + 1 : 65536;
        bytes.resize(want);
        size_t used = 0;
        while (true) {
            if (used == bytes.size()) bytes.resize(bytes.size() * 2);
            const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
            if (n < 0) {
                if (errno == EINTR) continue;
                return fail(os_error_text(errno));
            }
            if (n == 0) break;
            used += static_cast<size_t>(n);
        }
        bytes.resize(used);
    } catch (const std::bad_alloc&) {
        return fail(kOutOfMemoryText);
    }
    return bytes;
}

}  // namespace bw
