/*
 * Finds the program's file and the user's folders from /proc, the environment and the user-dirs
 * file. A variable that is set but empty counts as unset. documents_folder and config_folder build
 * on home_folder, and xdg_documents_dir places its file by the same rule that config_folder
 * follows. The paths are returned without checking that they exist.
 */
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

#include "app/platform/system_paths.h"

namespace bw::platform {
namespace {

std::optional<std::string> env(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v) return std::nullopt;
    return std::string(v);
}

// The value of XDG_DOCUMENTS_DIR in a user-dirs file: "$HOME/…" or an absolute path, in
// double quotes. A value of just "$HOME/" means the folder is switched off.
std::optional<std::filesystem::path> xdg_documents_dir(const std::filesystem::path& home) {
    std::filesystem::path file;
    if (auto c = env("XDG_CONFIG_HOME"); c && std::filesystem::path(*c).is_absolute())
        file = std::filesystem::path(*c) / "user-dirs.dirs";
    else
        file = home / ".config" / "user-dirs.dirs";
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_DOCUMENTS_DIR=\"";
        // Searching back from position 0 tests only the line's start. The first line that matches
        // decides the result.
        if (line.rfind(key, 0) != 0) continue;
        const size_t end = line.rfind('"');
        // Without a closing quote the last one found is the key's own, at key.size() - 1; an empty
        // value puts it at key.size(). Both mean no folder.
        if (end <= key.size()) return std::nullopt;
        std::string value = line.substr(key.size(), end - key.size());
        if (value.rfind("$HOME", 0) == 0) {
            // The slashes after $HOME must go before the join, because an absolute right side
            // would replace home altogether.
            std::string rest = value.substr(5);
            while (!rest.empty() && rest.front() == '/') rest.erase(rest.begin());
            if (rest.empty()) return std::nullopt;
            return home / rest;
        }
        if (!value.empty() && value.front() == '/') return std::filesystem::path(value);
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> executable_path() {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || p.empty()) return std::nullopt;
    return p;
}

std::optional<std::filesystem::path> home_folder() {
    if (auto h = env("HOME")) return std::filesystem::path(*h);
    if (auto h = env("USERPROFILE")) return std::filesystem::path(*h);
    return std::nullopt;
}

std::optional<std::filesystem::path> documents_folder() {
    const auto home = home_folder();
    if (!home) return std::nullopt;
    if (auto d = xdg_documents_dir(*home)) return d;
    return *home / "Documents";
}

std::optional<std::filesystem::path> config_folder() {
    if (auto c = env("XDG_CONFIG_HOME"); c && std::filesystem::path(*c).is_absolute()) return std::filesystem::path(*c);
    const auto home = home_folder();
    if (!home) return std::nullopt;
    return *home / ".config";
}

bool folder_is_writable(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return false;
    // Creating a file in a folder takes both write and search permission.
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace bw::platform
