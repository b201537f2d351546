// Turning bytes that should be UTF-8 (file names, entry names) into valid UTF-8 text,
// by the decoding rules of utf8.h: each byte that starts no valid sequence becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace bw {

// The bytes as valid UTF-8, invalid bytes replaced by U+FFFD.
std::string utf8_lossy(std::string_view bytes);

}  // namespace bw
