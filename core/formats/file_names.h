// The parts of a file name the open and save code decides by: the extension (after the last
// dot that is not the name's first character), the stem, and the name as display text.
// File names are bytes here; display texts are UTF-8 with damaged bytes replaced.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace bw {

// The bytes after the last "." of the file name, when that dot is not its first character
// (".bwnb" and ".." have none; "a." has the empty extension). Nothing without a file name.
std::optional<std::string> file_extension(const std::filesystem::path& path);

// The file name without its extension and its dot (the whole name when it has none; ".."
// stays ".."), as display text; empty when the path has no file name.
std::string file_stem_text(const std::filesystem::path& path);

// The last component as display text; empty when there is none.
std::string file_name_text(const std::filesystem::path& path);

// The whole path as display text.
std::string path_text(const std::filesystem::path& path);

// Component by component, as the two paths stand (nothing is resolved on disk).
bool same_path(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace bw
