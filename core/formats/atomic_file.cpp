#include "core/formats/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/formats/file_io.h"

namespace bw {
namespace {

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { close(); }
    int get() const { return fd_; }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

int open_temp(const std::filesystem::path& temp) {
    return open_retrying(temp.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0666);
}

}  // namespace

std::string os_error_text(int err) {
    // std::error_code's message is strerror's text, without its static buffer.
    return std::error_code(err, std::generic_category()).message() + " (os error " + std::to_string(err) + ")";
}

std::filesystem::path atomic_temp_path(const std::filesystem::path& target) {
    // The name's bytes are kept as they are: on this system a name need not be valid UTF-8,
    // and a lossy form could give two targets the same temporary file.
    const std::string name = target.filename().native();
    return target.parent_path() / ("." + name + ".tmp");
}

Status write_file_atomically(const std::filesystem::path& target, std::span<const uint8_t> content) {
    const std::filesystem::path folder = target.parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) return fail(os_error_text(ec.value()));
    }

    // The rename would replace a read-only file without asking (permissions guard the folder
    // here, not the file), so a target without any write permission is refused as the
    // system refuses writing into it; the same goes for a target this process may not write.
    Result<std::optional<mode_t>> keep = replaceable_target_mode(target);
    if (!keep) return std::move(keep).take_error();
    const std::optional<mode_t> keep_mode = *keep;  // a replaced file keeps its permissions

    const std::filesystem::path temp = atomic_temp_path(target);
    // O_NOFOLLOW: a symbolic link planted under the temporary name is never written through.
    // The name is ours, so a link found there is removed (not followed) and the open retried once.
    int raw = open_temp(temp);
    if (raw < 0 && errno == ELOOP) {
        if (::unlink(temp.c_str()) == 0) raw = open_temp(temp);
        else errno = ELOOP;
    }
    if (raw < 0) return fail(os_error_text(errno));
    Fd fd(raw);

    auto give_up = [&](std::string text) -> Status {
        fd.close();
        ::unlink(temp.c_str());
        return fail(std::move(text));
    };

    if (keep_mode && ::fchmod(fd.get(), *keep_mode) != 0) return give_up(os_error_text(errno));
    if (Status s = write_whole(fd.get(), content); !s) return give_up(s.error());
    if (fsync_retrying(fd.get()) != 0) return give_up(os_error_text(errno));
    if (::rename(temp.c_str(), target.c_str()) != 0) return give_up(os_error_text(errno));

    // The rename itself must reach the device too, or a crash could bring back the old name.
    // Some file systems cannot sync a folder; the content is already complete under its new
    // name by then, so that is not reported as a failed write.
    sync_folder(folder);
    fd.close();
    return {};
}

bool move_to_free_name(const std::filesystem::path& from, const std::filesystem::path& to, bool& taken) {
    taken = false;
    // link(2) never replaces what is there; the file then leaves its own name.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    if (errno == EEXIST) {
        taken = true;
        return false;
    }
    // A file system without hard links: a rename to a name that was free just now.
    std::error_code ec;
    return errno == EPERM && !std::filesystem::exists(std::filesystem::symlink_status(to, ec)) &&
           ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace bw
