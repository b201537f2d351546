/*
 * Builds the pattern in one pass over the extension's bytes, turning ASCII letters into two-letter
 * sets.
 */
#include "app/platform/file_dialog.h"

namespace bw::platform {

std::string case_insensitive_glob(const std::string& extension) {
    // Returned early because the code below would give "*.[*]", which needs a dot and a literal
    // star.
    if (extension == "*") return "*";
    std::string glob = "*.";
    for (char c : extension) {
        const bool lower = c >= 'a' && c <= 'z', upper = c >= 'A' && c <= 'Z';
        if (lower || upper) {
            const char l = lower ? c : static_cast<char>(c - 'A' + 'a');
            glob += '[';
            glob += l;
            glob += static_cast<char>(l - 'a' + 'A');
            glob += ']';
        } else if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\') {
            // A pattern character in an extension stands for itself.
            glob += '[';
            glob += c;
            glob += ']';
        } else {
            // Digits and non-ASCII bytes have no case here: "mp3" gives "*.[mM][pP]3".
            glob += c;
        }
    }
    return glob;
}

}  // namespace bw::platform
