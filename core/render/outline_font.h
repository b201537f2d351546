// A parsed outline font (TrueType, OpenType or Type 1) shared read-only between threads:
// metrics from the horizontal header, glyph lookup, advances, kerning from the font's
// kerning table and glyph outlines, all in unscaled font units. FreeType does the parsing;
// its face is not safe for concurrent use, so each font serialises its own queries.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace bw {

// One glyph's outline in font units, y pointing up, in FreeType's point/tag/contour form
// (quadratic and cubic control points are told apart by their tags).
struct GlyphOutline {
    struct Point {
        float x = 0, y = 0;
    };
    std::vector<Point> points;
    std::vector<char> tags;
    std::vector<short> contour_ends;  // index of each contour's last point
    float x_min = 0, y_min = 0, x_max = 0, y_max = 0;  // control box

    bool empty() const { return contour_ends.empty(); }
};

class OutlineFont {
public:
    // Parses face `index` of `bytes`; `owner` keeps the bytes alive as long as the font.
    // Nothing when the bytes are not a scalable font the parser knows.
    static std::shared_ptr<const OutlineFont> parse(std::span<const uint8_t> bytes, uint32_t index,
                                                    std::shared_ptr<const void> owner);

    ~OutlineFont();
    OutlineFont(const OutlineFont&) = delete;
    OutlineFont& operator=(const OutlineFont&) = delete;

    float units_per_em() const { return units_per_em_; }
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }  // negative below the baseline
    float line_gap() const { return line_gap_; }
    uint32_t glyph_count() const { return glyph_count_; }

    // The glyph for a character; 0 (the missing glyph) when the font has none.
    uint16_t glyph_index(char32_t c) const;
    // Horizontal advance of a glyph.
    float advance(uint16_t glyph) const;
    // Kerning to add between two glyphs that follow each other; 0 without a kerning table.
    float kerning(uint16_t left, uint16_t right) const;
    // The glyph's outline, loaded once and then kept; empty for glyphs without one (space).
    const GlyphOutline& outline(uint16_t glyph) const;

    struct Impl;

private:
    explicit OutlineFont(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    float units_per_em_ = 1000, ascent_ = 0, descent_ = 0, line_gap_ = 0;
    uint32_t glyph_count_ = 0;
};

using FontHandle = std::shared_ptr<const OutlineFont>;

}  // namespace bw
