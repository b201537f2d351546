#include "core/formats/export_file.h"

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/formats/atomic_file.h"
#include "core/formats/file_io.h"

namespace bw {
namespace {

// Pieces smaller than this are gathered before they go to the system.
constexpr size_t kBufferBytes = 1 << 16;
// A crash can leave a temporary file behind; it is never ours to remove, so the next free
// name is used instead.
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
    }

    // `keep_mode`: the permissions of the file being replaced, which the creation mask
    // could otherwise narrow.
    Status create(const std::filesystem::path& target, std::optional<mode_t> keep_mode) {
        for (int n = 0; n < kTempNameAttempts; ++n) {
            const std::filesystem::path temp = numbered_temp_path(target, n);
            // O_EXCL with O_CREAT never opens what is already there, a link included.
            const int fd = open_retrying(temp.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0666);
            if (fd >= 0) {
                fd_ = fd;
                path_ = temp;
                if (keep_mode && ::fchmod(fd_, *keep_mode) != 0) return fail(os_error_text(errno));
                return {};
            }
            if (errno != EEXIST) return fail(os_error_text(errno));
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
        return {};
    }

private:
    Status flush() {
        if (buffer_.empty()) return {};
        Status s = write_whole(fd_, buffer_);
        buffer_.clear();
        return s;
    }

    int fd_ = -1;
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
    sync_folder(target.parent_path());
    return {};
}

Status write_export_file(const std::filesystem::path& target, std::span<const uint8_t> bytes) {
    return write_export_file(target, [bytes](const ExportSink& sink) { return sink(bytes); });
}

}  // namespace bw
