#include "core/formats/file_names.h"

#include "core/base/utf8_lossy.h"

namespace bw {
namespace {

// The last component, or nothing for a path ending in a separator, "." or "..".
std::optional<std::string> last_name(const std::filesystem::path& path) {
    const std::string name = path.filename().native();
    if (name.empty() || name == ".") return std::nullopt;
    return name;
}

}  // namespace

std::optional<std::string> file_extension(const std::filesystem::path& path) {
    const auto name = last_name(path);
    if (!name || *name == "..") return std::nullopt;
    const size_t dot = name->rfind('.');
    if (dot == std::string::npos || dot == 0) return std::nullopt;
    return name->substr(dot + 1);
}

std::string file_stem_text(const std::filesystem::path& path) {
    const auto name = last_name(path);
    if (!name) return {};
    if (*name == "..") return *name;
    const size_t dot = name->rfind('.');
    if (dot == std::string::npos || dot == 0) return utf8_lossy(*name);
    return utf8_lossy(std::string_view(*name).substr(0, dot));
}

std::string file_name_text(const std::filesystem::path& path) {
    const auto name = last_name(path);
    return name ? utf8_lossy(*name) : std::string();
}

std::string path_text(const std::filesystem::path& path) { return utf8_lossy(path.native()); }

bool same_path(const std::filesystem::path& a, const std::filesystem::path& b) {
    // path's comparison works on components: "a//b" and "a/b" are the same path.
    return a.compare(b) == 0;
}

}  // namespace bw
