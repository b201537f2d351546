// Turning bytes that should be UTF-8 into valid UTF-8 text: every invalid sequence (its
// longest valid-looking start, at least one byte) becomes one U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace bw {

// The bytes as valid UTF-8, invalid sequences replaced by U+FFFD.
std::string utf8_lossy(std::string_view bytes);

}  // namespace bw
