// Reads the RTF of the help documents into rich text: paragraphs, bold and italic,
// Unicode and code-page characters, hyperlink fields and bulleted lists, which is what a
// word processor writes for plain formatted text. Fonts, colours, list definitions,
// document information, pictures, headers and unknown destinations are skipped.
#pragma once

#include <string_view>
#include <vector>

#include "app/help/rich_text.h"

namespace bw {

// The cleaned paragraphs of `rtf`: no blank paragraph first or last, never two blank ones
// in a row, white space trimmed at the paragraph ends, bullets written as "•  ". Bytes
// outside escapes are read as UTF-8. Never fails: what it does not understand adds nothing.
std::vector<RichParagraph> parse_help_rtf(std::string_view rtf);

}  // namespace bw
