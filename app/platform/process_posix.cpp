/*
 * Looks programs up in PATH and starts them with posix_spawn, which takes an argument array rather
 * than a command line. find_program reads the variable and leaves the search to find_program_in,
 * which tries the folders in order. start_program does no search: it runs the path it is given and
 * leaves the child's exit to a detached thread.
 */
#include "app/platform/process.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>

extern char** environ;

namespace bw::platform {
namespace {

bool is_executable_file(const std::string& path) {
    struct stat st;
    // stat follows symbolic links, so a link to a program counts. S_ISREG keeps out folders, whose
    // execute bit only means they can be entered.
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::vector<std::string> absolute_path_folders(std::string_view path_value) {
    std::vector<std::string> folders;
    size_t start = 0;
    while (start <= path_value.size()) {
        // After the last colon find gives npos, cut here to the size; start then passes the size
        // and ends the loop.
        const size_t end = std::min(path_value.find(':', start), path_value.size());
        const std::string_view folder = path_value.substr(start, end - start);
        if (!folder.empty() && folder[0] == '/') folders.emplace_back(folder);
        start = end + 1;
    }
    return folders;
}

}  // namespace

std::optional<std::string> find_program_in(std::string_view name, std::string_view path_value) {
    if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
    for (const std::string& f : absolute_path_folders(path_value)) {
        std::string p = f + (f.back() == '/' ? "" : "/") + std::string(name);
        if (is_executable_file(p)) return p;
    }
    return std::nullopt;
}

std::optional<std::string> find_program(std::string_view name) {
    const char* p = std::getenv("PATH");
    return find_program_in(name, p ? p : "");
}

Status start_program(const std::string& path, const std::vector<std::string>& args) {
    std::vector<std::string> argv_s;
    argv_s.push_back(path.substr(path.find_last_of('/') + 1));
    argv_s.insert(argv_s.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into argv_s, so it must be complete before this loop; a later push_back
    // could move the strings.
    for (std::string& a : argv_s) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int err = posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ);
    if (err != 0) return fail(std::strerror(err));
    // Collect the exit so that no zombie is left behind; the caller does not wait for it.
    try {
        std::thread([pid] {
            int status;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // Without a thread the program still runs; only its exit status stays uncollected.
    }
    return {};
}

void ignore_file_size_signal() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace bw::platform
