#include <fstream>
#include <iterator>
#include <system_error>

#include "app/settings/preferences.h"

namespace bw {

Config load_preferences_from(const std::optional<std::filesystem::path>& path) {
    Config cfg = default_preferences();
    if (path) {
        std::error_code ec;
        const uintmax_t size = std::filesystem::file_size(*path, ec);
        if (!ec && size <= kPreferencesFileMaxBytes) {
            std::ifstream in(*path, std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (!in.bad() && text.size() <= kPreferencesFileMaxBytes)
                if (std::optional<Config> read = parse_preferences(text)) cfg = std::move(*read);
        }
    }
    sanitize_preferences(cfg);
    return cfg;
}

}  // namespace bw
