#include "core/formats/file_lock.h"

#include <cerrno>
#include <chrono>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/formats/file_io.h"

namespace bw {

struct FileLockAccess {
    static std::shared_ptr<FileLock> make(std::filesystem::path path, int fd) {
        return std::shared_ptr<FileLock>(new FileLock(std::move(path), fd));
    }
};

namespace {

constexpr int kOpenFlags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY;
// How often, and how far apart, a lock that is only being looked at is tried again.
constexpr int kLockAttempts = 5;
constexpr std::chrono::milliseconds kLockRetry{2};

bool same_file(int fd, const std::filesystem::path& path) {
    struct stat opened {}, named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

int flock_retrying(int fd, int op) {
    int r;
    do r = ::flock(fd, op);
    while (r != 0 && errno == EINTR);
    return r;
}

}  // namespace

FileLock::~FileLock() {
    // Removed only while it is still the file under that name, so that a lock file another
    // holder has made since is left alone.
    if (same_file(fd_, path_)) ::unlink(path_.c_str());
    ::close(fd_);
}

LockTry take_file_lock(const std::filesystem::path& lock_path) {
    std::error_code ec;
    if (!lock_path.parent_path().empty()) std::filesystem::create_directories(lock_path.parent_path(), ec);
    // A holder that let go removes the file; the lock taken on the removed file is then no
    // one's, so the name is opened again.
    for (int round = 0; round < 100; ++round) {
        const int fd = open_retrying(lock_path.c_str(), kOpenFlags | O_CREAT, 0600);
        if (fd < 0) return {};
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return {};
        }
        bool locked = false;
        for (int attempt = 0; attempt < kLockAttempts && !locked; ++attempt) {
            if (attempt > 0) std::this_thread::sleep_for(kLockRetry);
            locked = flock_retrying(fd, LOCK_EX | LOCK_NB) == 0;
            if (!locked && errno != EWOULDBLOCK) break;
        }
        if (!locked) {
            const bool held = errno == EWOULDBLOCK;
            ::close(fd);
            return {held ? LockOutcome::Held : LockOutcome::Unavailable, nullptr};
        }
        if (same_file(fd, lock_path)) return {LockOutcome::Taken, FileLockAccess::make(lock_path, fd)};
        ::close(fd);
    }
    return {};
}

bool lock_held(const std::filesystem::path& lock_path) {
    const int fd = open_retrying(lock_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0);
    if (fd < 0) return false;
    bool held = false;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // A shared lock conflicts only with a holder's exclusive one.
        if (flock_retrying(fd, LOCK_SH | LOCK_NB) == 0)
            ::flock(fd, LOCK_UN);
        else
            held = errno == EWOULDBLOCK;
    }
    ::close(fd);
    return held;
}

std::filesystem::path lock_path_for(const std::filesystem::path& file) {
    return file.parent_path() / ("." + file.filename().native() + ".lock");
}

}  // namespace bw
