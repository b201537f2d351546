/*
 * Checks decoding, encoding and code point positions in UTF-8, with damaged input held to one rule
 * throughout: each undecodable byte counts as one U+FFFD. Length and offset must follow the
 * decoder here, or an index into decoded text would point at the wrong byte.
 */
#include "core/base/utf8.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

TEST(Utf8, DecodesAndReplacesDamagedSequences) {
    struct Case {
        std::string text;
        std::u32string want;
    };
    const Case cases[] = {
        {"", U""},
        {"a\nb", U"a\nb"},
        {"ç€😀", U"ç€😀"},
        {"\xC3", U"\uFFFD"},                      // truncated
        {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {"a\x80z", U"a\uFFFDz"},
    };
    for (const Case& c : cases) EXPECT_EQ(decode_utf8(c.text), c.want) << c.text;

    std::string out;
    // The four characters take 1, 2, 3 and 4 bytes, so every encoded length is written once.
    for (char32_t c : std::u32string(U"aç€😀")) append_utf8(out, c);
    EXPECT_EQ(out, "aç€😀");
}

TEST(Utf8, CountsAndFindsCodePointsAsTheDecoderReadsThem) {
    struct Case {
        std::string text;
        size_t length;
        size_t index, offset;
    };
    // In the third case, index 3 skips 2 + 3 + 4 bytes and lands on x at offset 9.
    const Case cases[] = {
        {"", 0, 0, 0},
        {"abc", 3, 2, 2},
        {"ç€😀x", 4, 3, 9},
        {"a\x80z", 3, 2, 2},  // a damaged byte is one code point
        {"ab", 2, 7, 2},      // past the end: the size
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8_length(c.text), c.length) << c.text;
        EXPECT_EQ(utf8_offset(c.text, c.index), c.offset) << c.text;
    }
}

}  // namespace
}  // namespace bw
