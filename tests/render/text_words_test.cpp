// Word boundaries of the canvas text editor.
#include "core/render/text_words.h"

#include <gtest/gtest.h>

#include <string>

namespace bw {
namespace {

TEST(TextWords, WordMovesAndTheWordUnderTheCaret) {
    struct Case {
        std::u32string text;
        size_t at, previous, next;
        std::pair<size_t, size_t> word;
    };
    const Case cases[] = {
        {U"hello world", 11, 6, 11, {6, 11}},
        {U"hello   ", 8, 0, 8, {8, 8}},          // blanks after the word: back over them too
        {U"hello world", 0, 0, 5, {0, 5}},
        {U"hello world", 5, 0, 11, {0, 5}},       // the character before counts
        {U"hello world", 2, 0, 5, {0, 5}},
        {U"foo_bar baz", 4, 0, 7, {0, 7}},        // "_" joins a word
        {U"a, b", 2, 0, 4, {2, 2}},               // between two non-word characters: empty
        {U"ação 42x", 8, 5, 8, {5, 8}},           // letters and digits of any script
        {U"ação 42x", 1, 0, 4, {0, 4}},
        {U"e\u0301t\u00e9 !", 3, 0, 4, {0, 4}},   // a combining mark stays in its word
        {U"", 0, 0, 0, {0, 0}},
        {U"ab", 9, 0, 2, {0, 2}},                 // past the end: clamped
    };
    for (const Case& c : cases) {
        const std::string label = std::to_string(c.at);
        EXPECT_EQ(previous_word_start(c.text, c.at), c.previous) << label;
        EXPECT_EQ(next_word_end(c.text, c.at), c.next) << label;
        EXPECT_EQ(word_at(c.text, c.at), c.word) << label;
    }
}

TEST(TextWords, LettersAndDigits) {
    for (char32_t c : {U'a', U'Z', U'7', U'ç', U'Ω', U'字', U'٣'}) EXPECT_TRUE(is_letter_or_digit(c)) << uint32_t(c);
    for (char32_t c : {U' ', U'_', U'-', U'.', U'€', U'\u0301', U'😀'}) EXPECT_FALSE(is_letter_or_digit(c)) << uint32_t(c);
}

}  // namespace
}  // namespace bw
