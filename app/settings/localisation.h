// The interface language of the run: chosen once at start-up from the preferences and
// installed as `tr`'s translation table before the window opens. Changing the preference
// later takes effect at the next start.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace bw {

enum class Language : uint8_t { Portuguese, English, Spanish };

// English for exactly "en", Spanish for exactly "es", Portuguese for anything else.
Language language_from_code(std::string_view code);

// Key → text of `lang` for every row of the table; empty for Portuguese.
std::unordered_map<std::string, std::string> localisation_map(Language lang);

// Installs the map of `lang` for `tr` and records it as the start-up language. Only the
// first call has an effect: the language never changes during a run.
void install_localisation(Language lang);

// The language installed at start-up; Portuguese before that.
Language startup_language();

}  // namespace bw
