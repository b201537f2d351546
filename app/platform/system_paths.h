// Where things are on this system: the running executable, the user's home, documents and
// configuration folders, and whether a folder can be written to.
#pragma once

#include <filesystem>
#include <optional>

namespace bw::platform {

// The running program's file (/proc/self/exe); nothing when it cannot be read.
std::optional<std::filesystem::path> executable_path();

// $HOME, else $USERPROFILE; nothing when neither is set or both are empty.
std::optional<std::filesystem::path> home_folder();

// The user's documents folder: XDG_DOCUMENTS_DIR of the user-dirs file when it names one,
// else home/Documents; nothing without a home folder.
std::optional<std::filesystem::path> documents_folder();

// $XDG_CONFIG_HOME when it is an absolute path, else home/.config; nothing without a home.
std::optional<std::filesystem::path> config_folder();

// True when the folder exists and this process may create files in it.
bool folder_is_writable(const std::filesystem::path& folder);

}  // namespace bw::platform
