/*
 * Repeats interrupted system calls and leaves the last errno for the caller, or turns it into a
 * failed Status. An export checks the target's mode before creating its temporary file, and syncs
 * the folder only after the rename.
 */
#include "core/formats/file_io.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/formats/atomic_file.h"

namespace bw {
namespace {

// Larger single writes are split by the kernel anyway (at about 2 GiB).
constexpr size_t kMaxWriteChunk = size_t{1} << 30;

}  // namespace

int open_retrying(const char* path, int flags, mode_t mode) {
    int fd;
    do fd = ::open(path, flags, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

int fsync_retrying(int fd) {
    int r;
    do r = ::fsync(fd);
    while (r != 0 && errno == EINTR);
    return r;
}

Status write_whole(int fd, std::span<const uint8_t> bytes) {
    const uint8_t* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left < kMaxWriteChunk ? left : kMaxWriteChunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(os_error_text(errno));
        }
        // A zero count sets no errno and makes no progress, so looping on would never end.
        if (n == 0) return fail("failed to write whole buffer");
        p += n;
        left -= static_cast<size_t>(n);
    }
    return {};
}

Result<std::optional<mode_t>> replaceable_target_mode(const std::filesystem::path& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::optional<mode_t>{};
    // Tested apart from access(), which succeeds for root even on mode 0444; 0444 & 0222 is 0,
    // while 0644 leaves 0200 and passes.
    if ((st.st_mode & 0222) == 0) return fail(os_error_text(EACCES));
    if (::access(target.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS)) return fail(os_error_text(errno));
    // Drops the file type and the set-id and sticky bits: 0100644 becomes 0644.
    return std::optional<mode_t>(st.st_mode & 0777);
}

void sync_folder(const std::filesystem::path& folder) {
    // A bare file name has an empty parent path, which open() would reject.
    const std::string dir = folder.empty() ? std::string(".") : folder.native();
    const int dfd = open_retrying(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dfd >= 0) {
        fsync_retrying(dfd);
        ::close(dfd);
    }
}

}  // namespace bw
