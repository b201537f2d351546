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

// True for the code points of Unicode's White_Space property.
constexpr bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The text without the white space (Unicode White_Space) at both ends.
std::string_view trim_white_space(std::string_view text);

// Appends the UTF-8 form of `c`; surrogates and values past U+10FFFF append U+FFFD.
void append_utf8(std::string& out, char32_t c);

// Number of code points in `text`, counted as `next_code_point` reads them (a damaged byte
// counts as one).
size_t utf8_length(std::string_view text);

// Byte position of code point `index` of `text`; the text's size when the text is shorter.
size_t utf8_offset(std::string_view text, size_t index);

}  // namespace bw
