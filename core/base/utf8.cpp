/*
 * Converts between UTF-8 and code points, with next_code_point as the single decoder. Counting,
 * offsets, trimming and whole-text decoding step through it, so they agree on where each character
 * of a damaged text begins. It moves `pos` forward by at least one byte on each call, which is
 * what ends their loops.
 */
#include "core/base/utf8.h"

#include <cassert>

namespace bw {

char32_t next_code_point(std::string_view text, size_t& pos) {
    assert(pos < text.size());
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    size_t len = 0;
    char32_t cp = 0;
    // The smallest value that needs this length. C0 80 decodes to 0, below 0x80, and is refused as
    // overlong.
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        // A stray continuation byte (80 to BF) or a byte from F8 up cannot start a sequence.
        ++pos;
        return kReplacementChar;
    }
    if (pos + len > text.size()) {
        ++pos;
        return kReplacementChar;
    }
    for (size_t i = 1; i < len; ++i) {
        const unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return kReplacementChar;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kReplacementChar;
    }
    pos += len;
    return cp;
}

std::u32string decode_utf8(std::string_view text) {
    std::u32string out;
    // A code point takes at least one byte, so the byte count is enough room.
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) out.push_back(next_code_point(text, pos));
    return out;
}

void append_utf8(std::string& out, char32_t c) {
    // Replaced before the length is chosen, so the output is valid UTF-8 for any `c`.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacementChar;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace bw

namespace bw {

size_t utf8_length(std::string_view text) {
    size_t n = 0;
    for (size_t pos = 0; pos < text.size(); ++n) next_code_point(text, pos);
    return n;
}

size_t utf8_offset(std::string_view text, size_t index) {
    size_t pos = 0;
    // An index past the end stops at the text's size. In "aé", index 1 gives byte 1 and index 2
    // gives byte 3.
    for (size_t n = 0; n < index && pos < text.size(); ++n) next_code_point(text, pos);
    return pos;
}

std::string_view trim_white_space(std::string_view text) {
    size_t first = text.size(), last = 0, pos = 0;
    while (pos < text.size()) {
        const size_t at = pos;
        if (!is_white_space(next_code_point(text, pos))) {
            if (first == text.size()) first = at;
            // `last` ends up just past the final non-white character, so inner spaces stay: " a b
            // " gives first 1, last 4 and the result "a b".
            last = pos;
        }
    }
    // Nothing but white space, or an empty text: the result is an empty view at the end of `text`.
    if (first == text.size()) return text.substr(text.size());
    return text.substr(first, last - first);
}

}  // namespace bw
