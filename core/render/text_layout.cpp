/*
 * Lays text out in two passes, because alignment needs the widest line before any glyph can be
 * placed. The first decodes the text into lines of scaled glyphs, from which the line widths are
 * summed; the second walks a pen along each line and records glyphs, caret stops and line records
 * together.
 */
#include "core/render/text_layout.h"

#include "core/base/utf8.h"

namespace bw {
namespace {

struct Char {
    uint16_t glyph;
    float advance;  // scaled
    float kern;     // scaled kerning with the previous character of the line (0 for the first)
    bool space;
};

}  // namespace

TextScale text_scale(const OutlineFont& font, float size) {
    // Descent is negative below the baseline: ascent 800, descent -200 and gap 100 at size 20 give
    // scale 0.02 and line advance 22.
    const float scale = size / (font.ascent() - font.descent());
    return {scale, size + font.line_gap() * scale};
}

TextLayout layout_text(const OutlineFont& font, float size, std::string_view text, TextAlign align) {
    const TextScale ts = text_scale(font, size);
    const float scale = ts.scale;

    // Lines of looked-up characters. Spaces count for justification only up to the line's
    // last character that is not white space.
    struct Line {
        std::vector<Char> chars;
        size_t spaces = 0, counted_spaces = 0;
    };
    // Starting with one line gives empty text a line and a caret stop too.
    std::vector<Line> lines(1);
    for (size_t pos = 0; pos < text.size();) {
        const char32_t c = next_code_point(text, pos);
        // The line feed gets no glyph; its caret position is the end stop of the line it closes.
        // "ab\nc" has 5 stops, one for each code point and one for the text's end.
        if (c == U'\n') {
            lines.emplace_back();
            continue;
        }
        Line& line = lines.back();
        const uint16_t g = font.glyph_index(c);
        const float kern = line.chars.empty() ? 0.0f : scale * font.kerning(line.chars.back().glyph, g);
        line.chars.push_back({g, scale * font.advance(g), kern, c == U' '});
        if (c == U' ') ++line.spaces;
        // Trailing white space does not count as justifiable spaces.
        if (!is_white_space(c)) line.counted_spaces = line.spaces;
    }

    TextLayout out;
    std::vector<float> widths;
    widths.reserve(lines.size());
    for (const Line& line : lines) {
        float w = 0;
        // Kerning and advance are added in the same order as the pen below.
        for (const Char& ch : line.chars) w += ch.kern, w += ch.advance;
        widths.push_back(w);
        if (w > out.block_width) out.block_width = w;
    }

    size_t total = 0;
    for (const Line& line : lines) total += line.chars.size();
    out.glyphs.reserve(total);
    out.caret_stops.reserve(total + lines.size());
    out.lines.reserve(lines.size());

    for (size_t l = 0; l < lines.size(); ++l) {
        const float slack = out.block_width - widths[l];
        const size_t spaces = lines[l].counted_spaces;
        float start = 0, extra = 0;
        switch (align) {
            case TextAlign::Left: break;
            case TextAlign::Center: start = slack / 2; break;
            case TextAlign::Right: start = slack; break;
            case TextAlign::Justify:
                // The last line keeps its natural spacing, and a line without counted spaces would
                // divide by zero. A slack of 30 over 3 spaces widens each by 10.
                if (l + 1 < lines.size() && spaces > 0) extra = slack / static_cast<float>(spaces);
                break;
        }
        const float baseline = static_cast<float>(l) * ts.line_advance + scale * font.ascent();
        float pen = start;
        size_t widened = 0;
        for (const Char& ch : lines[l].chars) {
            pen += ch.kern;
            // Recorded after kerning, so the caret stands exactly at the glyph's pen position.
            out.caret_stops.push_back({pen, l});
            out.glyphs.push_back({size, size, pen, baseline, ch.glyph});
            pen += ch.advance;
            // Stops after the counted spaces, leaving trailing ones at their natural width.
            if (ch.space && widened < spaces) {
                pen += extra;
                ++widened;
            }
        }
        out.caret_stops.push_back({pen, l});
        out.lines.push_back({baseline, start, pen - start});
    }
    out.block_height = ts.line_advance * static_cast<float>(lines.size());
    return out;
}

}  // namespace bw
