// Advisory locks that a running program holds on files of its own: an flock(2) on a small
// lock file, which the system lets go of when the process ends, however it ends. Two
// descriptors of the same file conflict even within one process.
#pragma once

#include <filesystem>
#include <memory>

namespace bw {

class FileLock {
public:
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    // Removes the lock file (while still holding it), then lets go.
    ~FileLock();

    const std::filesystem::path& path() const { return path_; }

private:
    friend struct FileLockAccess;
    FileLock(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}
    std::filesystem::path path_;
    int fd_;
};

enum class LockOutcome {
    Taken,        // the lock is this one's now
    Held,         // another holder (another process, or another lock of this one) has it
    Unavailable,  // the lock file cannot be made (no such folder, no permission, …)
};

struct LockTry {
    LockOutcome outcome = LockOutcome::Unavailable;
    std::shared_ptr<FileLock> lock;  // only when Taken
};

// Takes the lock of `lock_path`, creating the file (and its folder) when missing. A lock file
// is never followed when it is a link. A holder that is only looking (`lock_held`) is waited
// for a few milliseconds.
LockTry take_file_lock(const std::filesystem::path& lock_path);

// Whether someone holds the lock of `lock_path` now; false when there is no such file.
bool lock_held(const std::filesystem::path& lock_path);

// The lock file beside `file`: ".<name>.lock" in the same folder.
std::filesystem::path lock_path_for(const std::filesystem::path& file);

}  // namespace bw
