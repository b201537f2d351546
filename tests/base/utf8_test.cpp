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
    for (char32_t c : std::u32string(U"aç€😀")) append_utf8(out, c);
    EXPECT_EQ(out, "aç€😀");
}

}  // namespace
}  // namespace bw
