/*
 * Parses a font once through FreeType and then answers glyph queries in font units. parse copies
 * the metrics into plain members, which are read without locking, while queries that go through
 * the face take the font's lock. Outlines are converted on first request and kept as long as the
 * font, so callers may hold the returned references that long.
 */
#include "core/render/outline_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <limits>
#include <mutex>

namespace bw {

// FreeType reads a memory face straight from the caller's bytes, so owner must outlive the face.
// It does: the destructor body closes the face before the members are released.
struct OutlineFont::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::shared_ptr<const void> owner;
    // FreeType mutates the face (glyph slot, cmap cache) on every query.
    mutable std::mutex lock;
    mutable std::vector<std::unique_ptr<GlyphOutline>> outlines;  // by glyph, filled on demand

    ~Impl() {
        // The face goes first, because closing the library frees its faces too. The null checks
        // cover a parse that stopped half way.
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

OutlineFont::OutlineFont(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
OutlineFont::~OutlineFont() = default;

std::shared_ptr<const OutlineFont> OutlineFont::parse(std::span<const uint8_t> bytes, uint32_t index,
                                                      std::shared_ptr<const void> owner) {
    auto impl = std::make_unique<Impl>();
    impl->owner = std::move(owner);
    if (FT_Init_FreeType(&impl->library) != 0) return nullptr;
    // FreeType takes the size as FT_Long, which has 32 bits on some platforms, and reads the bits
    // above the low 16 of the index as a variable font's named instance.
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<FT_Long>::max()) || index > 0xFFFF) return nullptr;
    if (FT_New_Memory_Face(impl->library, bytes.data(), static_cast<FT_Long>(bytes.size()),
                           static_cast<FT_Long>(index), &impl->face) != 0)
        return nullptr;
    FT_Face face = impl->face;
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0 || face->num_glyphs <= 0) return nullptr;

    float ascent, descent, gap;
    if (const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA))) {
        ascent = hhea->Ascender, descent = hhea->Descender, gap = hhea->Line_Gap;
    } else {  // Type 1: FreeType derives the metrics from the font's bounding box
        ascent = face->ascender, descent = face->descender;
        // FreeType's height is the distance between baselines: ascent 800, descent -200 and height
        // 1200 leave a gap of 200.
        gap = std::max(0.0f, static_cast<float>(face->height) - (ascent - descent));
    }
    // Layout divides by the height; a header that gives none falls back to the em square.
    if (!(ascent - descent > 0)) ascent = face->units_per_EM, descent = 0;

    // The constructor is private, so make_shared cannot be used. The local face stays valid, since
    // moving the pointer does not move the Impl.
    std::shared_ptr<OutlineFont> font(new OutlineFont(std::move(impl)));
    font->units_per_em_ = face->units_per_EM;
    font->ascent_ = ascent;
    font->descent_ = descent;
    font->line_gap_ = gap;
    font->glyph_count_ = static_cast<uint32_t>(face->num_glyphs);
    // Sized once here; outline() later fills slots without resizing.
    font->impl_->outlines.resize(font->glyph_count_);
    return font;
}

uint16_t OutlineFont::glyph_index(char32_t c) const {
    std::lock_guard guard(impl_->lock);
    const FT_UInt g = FT_Get_Char_Index(impl_->face, c);
    // An index beyond 16 bits becomes the missing glyph; a plain cast would turn 0x10005 into
    // glyph 5.
    return g <= 0xFFFF ? static_cast<uint16_t>(g) : 0;
}

float OutlineFont::advance(uint16_t glyph) const {
    std::lock_guard guard(impl_->lock);
    FT_Fixed adv = 0;
    if (FT_Get_Advance(impl_->face, glyph, FT_LOAD_NO_SCALE, &adv) != 0) return 0;
    return static_cast<float>(adv);  // font units when unscaled
}

float OutlineFont::kerning(uint16_t left, uint16_t right) const {
    // Reads a face flag fixed at loading, so it needs no lock.
    if (!FT_HAS_KERNING(impl_->face)) return 0;
    std::lock_guard guard(impl_->lock);
    FT_Vector k{0, 0};
    if (FT_Get_Kerning(impl_->face, left, right, FT_KERNING_UNSCALED, &k) != 0) return 0;
    return static_cast<float>(k.x);
}

const GlyphOutline& OutlineFont::outline(uint16_t glyph) const {
    static const GlyphOutline kNone;
    if (glyph >= glyph_count_) return kNone;
    std::lock_guard guard(impl_->lock);
    auto& slot = impl_->outlines[glyph];
    if (slot) return *slot;
    // Stored before loading, so a glyph that fails or has no outline stays as an empty entry and
    // is not tried again.
    slot = std::make_unique<GlyphOutline>();
    FT_Face face = impl_->face;
    const FT_Int32 flags = FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM;
    if (FT_Load_Glyph(face, glyph, flags) != 0 || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return *slot;
    const FT_Outline& src = face->glyph->outline;
    if (src.n_contours <= 0 || src.n_points <= 0) return *slot;
    GlyphOutline& out = *slot;
    out.points.resize(static_cast<size_t>(src.n_points));
    // Copied because the source arrays belong to the face's glyph slot, which the next load
    // overwrites.
    out.tags.assign(src.tags, src.tags + src.n_points);
    out.contour_ends.assign(src.contours, src.contours + src.n_contours);
    for (int i = 0; i < src.n_points; ++i)
        out.points[static_cast<size_t>(i)] = {static_cast<float>(src.points[i].x), static_cast<float>(src.points[i].y)};
    FT_BBox box;
    // The control box encloses off-curve points too, so it can be larger than the drawn glyph.
    FT_Outline_Get_CBox(&src, &box);
    out.x_min = static_cast<float>(box.xMin), out.y_min = static_cast<float>(box.yMin);
    out.x_max = static_cast<float>(box.xMax), out.y_max = static_cast<float>(box.yMax);
    return out;
}

}  // namespace bw
