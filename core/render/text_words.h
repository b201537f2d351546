// Word boundaries of the text being edited on the canvas, for word moves, word deletion and
// the double click. Indexes count code points (the caret's unit), never bytes.
#pragma once

#include <cstddef>
#include <string_view>
#include <utility>

namespace bw {

// A letter or a number of any script (Unicode's letter and number categories).
bool is_letter_or_digit(char32_t c);

// An ASCII letter or digit, "_", or any other letter, number or combining mark (a mark
// stays with the letter it sits on).
bool is_word_char(char32_t c);

// From `index` back over non-word characters, then over word characters: the start of that
// word, or 0 when there is none.
size_t previous_word_start(std::u32string_view text, size_t index);

// From `index` forward over non-word characters, then over word characters: the end of that
// word, or the text's end when there is none.
size_t next_word_end(std::u32string_view text, size_t index);

// The word touching `index` (the character at it or the one before it), as a range; the
// empty range at `index` (clamped to the text) when neither is a word character.
std::pair<size_t, size_t> word_at(std::u32string_view text, size_t index);

}  // namespace bw
