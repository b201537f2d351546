// Decoding UTF-8 text into code points, one at a time, and encoding them back. Invalid or truncated sequences give
// U+FFFD and skip one byte, so every byte of a damaged text still shows up somewhere.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bw {

constexpr char32_t kReplacementChar = U'\uFFFD';

// The code point starting at byte `pos` of `text`; advances `pos` past it. `pos` must be
// inside the text.
char32_t next_code_point(std::string_view text, size_t& pos);

// The whole text as code points.
std::u32string decode_utf8(std::string_view text);

// Appends the UTF-8 form of `c`; surrogates and values past U+10FFFF append U+FFFD.
void append_utf8(std::string& out, char32_t c);

}  // namespace bw
