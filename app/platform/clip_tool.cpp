#include "app/platform/clip_tool.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>

extern char** environ;

namespace bw::platform {

namespace {

struct Known {
    const char* name;
    std::vector<std::string> args;
};

// Each copies the chosen area to the clipboard and exits.
const std::vector<Known>& known_tools() {
    static const std::vector<Known> tools = {
        {"gnome-screenshot", {"-a", "-c"}},
        {"spectacle", {"-b", "-r", "-c"}},
        {"flameshot", {"gui", "-c"}},
    };
    return tools;
}

bool is_executable_file(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::optional<ClipTool> find_clip_tool_in(const std::string& path_value) {
    std::vector<std::string> folders;
    size_t start = 0;
    while (start <= path_value.size()) {
        const size_t end = std::min(path_value.find(':', start), path_value.size());
        std::string folder = path_value.substr(start, end - start);
        // Empty and relative entries would make the working folder choose the program.
        if (!folder.empty() && folder[0] == '/') folders.push_back(std::move(folder));
        start = end + 1;
    }
    for (const Known& k : known_tools())
        for (const std::string& f : folders) {
            std::string p = f + (f.back() == '/' ? "" : "/") + k.name;
            if (is_executable_file(p)) return ClipTool{std::move(p), k.args};
        }
    return std::nullopt;
}

const std::optional<ClipTool>& find_clip_tool() {
    static const std::optional<ClipTool> tool = [] {
        const char* p = std::getenv("PATH");
        return find_clip_tool_in(p ? p : "");
    }();
    return tool;
}

Status start_clip_tool(const ClipTool& tool) {
    std::vector<std::string> argv_s;
    argv_s.push_back(tool.path.substr(tool.path.find_last_of('/') + 1));
    argv_s.insert(argv_s.end(), tool.args.begin(), tool.args.end());
    std::vector<char*> argv;
    for (std::string& a : argv_s) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int err = posix_spawn(&pid, tool.path.c_str(), nullptr, nullptr, argv.data(), environ);
    if (err != 0) return fail(std::strerror(err));
    // Collect the exit so that no zombie is left behind; the capture does not wait for it.
    try {
        std::thread([pid] {
            int status;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // Without a thread the tool still runs; only its exit status stays uncollected.
    }
    return {};
}

}  // namespace bw::platform
