// Lays a text box's text out in one font and size: lines split at line feeds (never
// wrapped), kerning, alignment with justification, and the caret stops the on-canvas
// editor uses. Pixels, origin at the top-left of the text block.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/model/style.h"
#include "core/render/outline_font.h"

namespace bw {

struct PlacedGlyph {
    float scale_x = 0, scale_y = 0;  // both the font size
    float pen_x = 0, baseline_y = 0;
    uint16_t glyph_id = 0;
};

struct LineRecord {
    float baseline_y = 0, start_x = 0, line_width = 0;
};

struct CaretStop {
    float x = 0;        // pen position before a character, or the end of a line
    uint64_t line = 0;  // from 0
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;     // in text order
    std::vector<LineRecord> lines;
    std::vector<CaretStop> caret_stops;  // one per character, plus one at each line's end
    float block_width = 0;               // the widest line
    float block_height = 0;              // line advance × number of lines
};

// Font metrics scaled to a size s: scale = s / (ascent − descent), line advance = s + gap × scale.
struct TextScale {
    float scale = 0;
    float line_advance = 0;
};
TextScale text_scale(const OutlineFont& font, float size);

// The layout of `text` (UTF-8) at `size` pixels (already clamped by the caller).
TextLayout layout_text(const OutlineFont& font, float size, std::string_view text, TextAlign align);

}  // namespace bw
