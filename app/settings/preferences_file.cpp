/*
 * Loads the preferences file into a usable record and sets a damaged file aside. Reading always
 * yields a sanitized `Config` and reports damage apart from it, so a caller can start with the
 * defaults and still pass the same result to the notice function. That function moves the file and
 * builds the message with its new name.
 */
#include <fstream>
#include <iterator>
#include <system_error>

#include "app/settings/preferences.h"
#include "core/base/tr.h"
#include "core/formats/atomic_file.h"
#include "core/formats/file_names.h"

namespace bw {

PreferencesLoad read_preferences_file(const std::optional<std::filesystem::path>& path) {
    PreferencesLoad out{default_preferences(), false};
    if (path) {
        std::error_code ec;
        const uintmax_t size = std::filesystem::file_size(*path, ec);
        if (!ec && size > kPreferencesFileMaxBytes) {
            out.damaged = true;
        } else if (!ec) {
            std::ifstream in(*path, std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // A file that could not be opened or read leaves `damaged` false, so it is not moved
            // aside later.
            if (in.is_open() && !in.bad()) {
                std::optional<Config> read;
                // The size is checked again on the bytes read, because the file may have grown
                // since `file_size` looked at it.
                if (text.size() <= kPreferencesFileMaxBytes) read = parse_preferences(text);
                if (read)
                    out.config = std::move(*read);
                else
                    out.damaged = true;
            }
        }
    }
    // Runs on every path, since `parse_preferences` checks types but leaves values such as a
    // quality of 5 in place.
    sanitize_preferences(out.config);
    return out;
}

Config load_preferences_from(const std::optional<std::filesystem::path>& path) { return read_preferences_file(path).config; }

std::optional<std::filesystem::path> keep_damaged_preferences(const std::filesystem::path& path) {
    // The first free name, so that an earlier damaged file kept there is not lost either.
    for (int n = 1; n <= 99; ++n) {
        std::filesystem::path aside = path;
        aside += n == 1 ? std::string(".damaged") : ".damaged-" + std::to_string(n);
        bool taken = false;
        if (move_to_free_name(path, aside, taken)) return aside;
        // Only a name already in use is worth another try; any other failure ends the search.
        if (!taken) return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> keep_damaged_preferences_notice(const std::optional<std::filesystem::path>& path,
                                                           const PreferencesLoad& load) {
    if (!load.damaged || !path) return std::nullopt;
    const std::optional<std::filesystem::path> aside = keep_damaged_preferences(*path);
    if (!aside) return std::nullopt;
    return tr_fmt("O arquivo de preferências estava danificado e foi guardado como {path}; as preferências padrão estão em uso.",
                  {{"path", path_text(*aside)}});
}

}  // namespace bw
