/*
 * Sorts code points into word and non-word characters and finds word boundaries by scanning
 * outwards from an index. An index names the gap before a character, so the character behind it is
 * at index - 1, and the searches clamp it to the text's length first.
 */
#include "core/render/text_words.h"

#include <hb.h>

#include <algorithm>

namespace bw {

namespace {

// Marks have their own class because they belong to words but are not letters or digits
// themselves.
enum class CharClass { Other, LetterOrDigit, Mark };

CharClass char_class(char32_t c) {
    // ASCII is settled without a Unicode lookup; "_" counts as Other here and is added by
    // `is_word_char`.
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ? CharClass::LetterOrDigit
                                                                                        : CharClass::Other;
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), c)) {
        case HB_UNICODE_GENERAL_CATEGORY_UPPERCASE_LETTER:
        case HB_UNICODE_GENERAL_CATEGORY_LOWERCASE_LETTER:
        case HB_UNICODE_GENERAL_CATEGORY_TITLECASE_LETTER:
        case HB_UNICODE_GENERAL_CATEGORY_MODIFIER_LETTER:
        case HB_UNICODE_GENERAL_CATEGORY_OTHER_LETTER:
        case HB_UNICODE_GENERAL_CATEGORY_DECIMAL_NUMBER:
        case HB_UNICODE_GENERAL_CATEGORY_LETTER_NUMBER:
        case HB_UNICODE_GENERAL_CATEGORY_OTHER_NUMBER: return CharClass::LetterOrDigit;
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK: return CharClass::Mark;
        default: return CharClass::Other;
    }
}

}  // namespace

bool is_letter_or_digit(char32_t c) { return char_class(c) == CharClass::LetterOrDigit; }

// An apostrophe is not a word character, so "don't" holds two words.
bool is_word_char(char32_t c) { return c == '_' || char_class(c) != CharClass::Other; }

size_t previous_word_start(std::u32string_view text, size_t index) {
    // In "one, two", index 5 goes back over the space and comma to 3, then over "one" to 0.
    size_t i = std::min(index, text.size());
    while (i > 0 && !is_word_char(text[i - 1])) --i;
    while (i > 0 && is_word_char(text[i - 1])) --i;
    return i;
}

size_t next_word_end(std::u32string_view text, size_t index) {
    // In "one, two", index 3 skips to 5 and ends at 8.
    size_t i = std::min(index, text.size());
    while (i < text.size() && !is_word_char(text[i])) ++i;
    while (i < text.size() && is_word_char(text[i])) ++i;
    return i;
}

std::pair<size_t, size_t> word_at(std::u32string_view text, size_t index) {
    const size_t i = std::min(index, text.size());
    // The bound is tested first, since i may equal the text's length.
    const bool at = i < text.size() && is_word_char(text[i]);
    const bool before = i > 0 && is_word_char(text[i - 1]);
    if (!at && !before) return {i, i};
    // One side may be empty: in "ab cd", index 2 touches only "ab" and gives (0, 2).
    size_t start = i, end = i;
    while (start > 0 && is_word_char(text[start - 1])) --start;
    while (end < text.size() && is_word_char(text[end])) ++end;
    return {start, end};
}

}  // namespace bw
