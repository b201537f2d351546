/*
 * Checks a link's scheme and bytes, then starts xdg-open with the link as one separate argument.
 */
#include "app/platform/open_link.h"

#include <array>
#include <string>

#include "app/platform/process.h"
#include "core/base/ascii.h"

namespace bw::platform {

bool is_openable_link(std::string_view url) {
    // "mailto:" has 7 characters, so alone it fails the size test, while "mailto:a" with 8 passes.
    constexpr std::array<std::string_view, 3> kSchemes{"http://", "https://", "mailto:"};
    bool known = false;
    for (std::string_view scheme : kSchemes)
        if (starts_with_ignoring_ascii_case(url, scheme) && url.size() > scheme.size()) known = true;
    if (!known) return false;
    for (const char c : url) {
        // As a signed char, a UTF-8 byte from 0x80 up would be negative and be refused below.
        const auto b = static_cast<unsigned char>(c);
        if (b <= 0x20 || b == 0x7F) return false;
    }
    return true;
}

Status open_link(std::string_view url) {
    if (!is_openable_link(url)) return fail("link not opened: only http, https and mailto links are");
    const std::optional<std::string> opener = find_program("xdg-open");
    if (!opener) return fail("xdg-open was not found");
    return start_program(*opener, {std::string(url)});
}

}  // namespace bw::platform
