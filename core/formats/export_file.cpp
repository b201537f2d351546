#include "core/formats/export_file.h"

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/formats/atomic_file.h"
#include "core/formats/file_io.h"

namespace bw {
namespace {

// Pieces smaller than this are gathered before they go to the system.
constexpr size_t kBufferBytes = 1 << 16;
// Names tried when the earlier ones hold a link or a save still running.
constexpr int kTempNameAttempts = 100;

std::filesystem::path numbered_temp_path(const std::filesystem::path& target, int n) {
    if (n == 0) return export_temp_path(target);
    return target.parent_path() / (".brushwright-tmp" + std::to_string(n) + "-" + target.filename().native());
}

// The temporary file, owned: removed on destruction unless it was renamed into place.
class TempFile {
public:
    ~TempFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!path_.empty()) ::unlink(path_.c_str());
        if (lock_fd_ >= 0) ::close(lock_fd_);
    }

    // `keep_mode`: the permissions of the file being replaced, which the creation mask
    // could otherwise narrow.
    Status create(const std::filesystem::path& target, std::optional<mode_t> keep_mode) {
        for (int n = 0; n < kTempNameAttempts; ++n) {
            const std::filesystem::path temp = numbered_temp_path(target, n);
            if (try_take(temp)) return finish_create(keep_mode);
            if (errno != EEXIST) return fail(os_error_text(errno));
            // A regular file under this name is what a killed save left: it is removed and
            // the name taken again. Anything else (a link, a folder) is left where it is.
            if (remove_leftover(temp) && try_take(temp)) return finish_create(keep_mode);
        }
        return fail(os_error_text(EEXIST));
    }

    Status write(std::span<const uint8_t> bytes) {
        if (bytes.size() >= kBufferBytes) {
            if (Status s = flush(); !s) return s;
            return write_whole(fd_, bytes);
        }
        if (buffer_.size() + bytes.size() > kBufferBytes)
            if (Status s = flush(); !s) return s;
        buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
        return {};
    }

    // Flushes to the device, closes (a failed close can mean lost data on some file
    // systems) and renames over the target.
    Status commit(const std::filesystem::path& target) {
        if (Status s = flush(); !s) return s;
        if (fsync_retrying(fd_) != 0) return fail(os_error_text(errno));
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 && errno != EINTR) return fail(os_error_text(errno));
        if (::rename(path_.c_str(), target.c_str()) != 0) return fail(os_error_text(errno));
        path_.clear();
        ::close(lock_fd_);
        lock_fd_ = -1;
        return {};
    }

private:
    // Creates `temp` for this save alone and holds a lock on it while the save runs, so that
    // another save to the same target never takes it for a leftover. False with errno.
    bool try_take(const std::filesystem::path& temp) {
        // O_EXCL with O_CREAT never opens what is already there, a link included.
        const int fd = open_retrying(temp.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0) return false;
        // Another save may have found the new file before the lock and removed it as a
        // leftover; the name is then not this save's.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !names_file(temp, fd)) {
            ::close(fd);
            errno = EEXIST;
            return false;
        }
        fd_ = fd;
        path_ = temp;
        // The lock lasts until the rename, after the data descriptor was closed.
        lock_fd_ = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        return true;
    }

    Status finish_create(std::optional<mode_t> keep_mode) {
        if (keep_mode && ::fchmod(fd_, *keep_mode) != 0) return fail(os_error_text(errno));
        return {};
    }

public:
    static bool names_file(const std::filesystem::path& path, int fd) {
        struct stat opened {}, named {};
        return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
               named.st_ino == opened.st_ino;
    }

    // Removes a temporary file left by a save that ended before its rename: a regular file
    // (never a link, which is not opened) that no running save holds locked. True when the
    // name is free now.
    static bool remove_leftover(const std::filesystem::path& temp) {
        // Opened only to lock it (a file kept the permissions of a write-only target is
        // opened for writing, without truncating); nothing is read or written.
        constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
        int fd = open_retrying(temp.c_str(), O_RDONLY | kFlags, 0);
        if (fd < 0 && errno == EACCES) fd = open_retrying(temp.c_str(), O_WRONLY | kFlags, 0);
        if (fd < 0) return false;
        bool removed = false;
        struct stat opened {};
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            names_file(temp, fd))
            removed = ::unlink(temp.c_str()) == 0;
        ::close(fd);
        return removed;
    }

private:
    Status flush() {
        if (buffer_.empty()) return {};
        Status s = write_whole(fd_, buffer_);
        buffer_.clear();
        return s;
    }

    int fd_ = -1;
    int lock_fd_ = -1;  // the same open file, holding the lock
    std::filesystem::path path_;  // empty once renamed
    std::vector<uint8_t> buffer_;
};

}  // namespace

std::filesystem::path export_temp_path(const std::filesystem::path& target) {
    return target.parent_path() / (".brushwright-tmp-" + target.filename().native());
}

Status write_export_file(const std::filesystem::path& target, const std::function<Status(const ExportSink&)>& produce) {
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return fail(os_error_text(EISDIR));
    Result<std::optional<mode_t>> keep_mode = replaceable_target_mode(target);
    if (!keep_mode) return std::move(keep_mode).take_error();

    TempFile temp;
    if (Status s = temp.create(target, *keep_mode); !s) return s;
    const ExportSink sink = [&temp](std::span<const uint8_t> bytes) { return temp.write(bytes); };
    if (Status s = produce(sink); !s) return s;
    if (Status s = temp.commit(target); !s) return s;
    // Leftovers of saves killed earlier, under any of the numbered names, go too.
    for (int n = 0; n < kTempNameAttempts; ++n) TempFile::remove_leftover(numbered_temp_path(target, n));
    sync_folder(target.parent_path());
    return {};
}

Status write_export_file(const std::filesystem::path& target, std::span<const uint8_t> bytes) {
    return write_export_file(target, [bytes](const ExportSink& sink) { return sink(bytes); });
}

}  // namespace bw
