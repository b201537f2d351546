/*
 * Checks that utf8_lossy keeps valid text and puts one U+FFFD in place of each undecodable byte.
 */
#include "core/base/utf8_lossy.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

TEST(Utf8Lossy, ReplacesEveryByteThatStartsNoCharacter) {
    const std::string r = "\xEF\xBF\xBD";
    struct Case {
        std::string in, out;
    };
    // E2 82 lacks its third byte: both bytes are replaced singly, and the z after them survives.
    const Case cases[] = {
        {"gravação contínua", "gravação contínua"},
        {"\xF0\x9F\x96\x8C", "\xF0\x9F\x96\x8C"},
        {"a\xFFz", "a" + r + "z"},
        {"\xC3", r},
        {"\xE2\x82z", r + r + "z"},
        {"\xC0\xAF", r + r},
        {"\xED\xA0\x80", r + r + r},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8_lossy(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace bw
