#include "core/base/utf8_lossy.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

TEST(Utf8Lossy, ReplacesEachInvalidSequenceOnce) {
    const std::string r = "\xEF\xBF\xBD";
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"plain ascii", "plain ascii"},
        {"gravação contínua", "gravação contínua"},
        {"\xF0\x9F\x96\x8C", "\xF0\x9F\x96\x8C"},          // four bytes, valid
        {"a\xFFz", "a" + r + "z"},                          // stray byte
        {"\xC3", r},                                        // cut at the end
        {"\xE2\x82z", r + "z"},                             // cut in the middle: one replacement
        {"\xC0\xAF", r + r},                                // overlong lead, then a lone continuation
        {"\xED\xA0\x80", r + r + r},                        // surrogate
        {"\xF4\x90\x80\x80", r + r + r + r},                // above U+10FFFF
        {"\x80\x80", r + r},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8_lossy(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace bw
