#include "app/preferences.h"

namespace bw {

// Reading and writing the file's JSON arrive with the program's JSON module.
std::optional<Config> parse_preferences(std::string_view) { return std::nullopt; }
std::string serialize_preferences(const Config&) { return {}; }
Status write_preferences(const std::filesystem::path&, const Config&) { return fail("not written"); }

}  // namespace bw
