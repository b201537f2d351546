/*
 * Grows rich text by one code point at a time and flattens it to plain text. Neighbouring
 * characters of one style share a run, which keeps a word whole for later text searches.
 */
#include "app/help/rich_text.h"

#include <cassert>

#include "core/base/utf8.h"

namespace bw {

void append_rich_char(std::vector<RichParagraph>& paragraphs, const RichStyle& style, std::string& instruction,
                      char32_t c) {
    switch (style.destination) {
        case RichDestination::Skip:
            return;
        case RichDestination::FieldInstruction:
            append_utf8(instruction, c);
            return;
        case RichDestination::Normal:
            break;
    }
    // Checked only here, because the other destinations return without touching the paragraphs.
    assert(!paragraphs.empty());
    RichParagraph& p = paragraphs.back();
    // The empty test comes first: back() on a paragraph without runs would be undefined.
    if (p.empty() || p.back().bold != style.bold || p.back().italic != style.italic || p.back().link != style.link)
        p.push_back(RichRun{{}, style.link, style.bold, style.italic});
    append_utf8(p.back().text, c);
}

std::string rich_plain_text(const std::vector<RichParagraph>& paragraphs) {
    std::string out;
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        if (i > 0) out += '\n';
        for (const RichRun& r : paragraphs[i]) out += r.text;
    }
    return out;
}

}  // namespace bw
