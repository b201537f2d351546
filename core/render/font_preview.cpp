/*
 * Draws a family's name in its own face as white text, and tells whether the face is fit for that.
 * Both questions share a locked cache of yes/no answers; on a miss the face is loaded, checked for
 * the name's letters and digits, and the outcome kept. A refusal is kept as well, so an unusable
 * family is not loaded again.
 */
#include "core/render/font_preview.h"

#include <mutex>
#include <string>
#include <unordered_map>

#include "core/base/utf8.h"
#include "core/render/font_database.h"
#include "core/render/text_box.h"
#include "core/render/text_words.h"

namespace bw {
namespace {

struct AvailabilityCache {
    std::mutex lock;
    std::unordered_map<std::string, bool> answers;
};

AvailabilityCache& availability() {
    static AvailabilityCache cache;
    return cache;
}

std::optional<bool> kept_answer(std::string_view family) {
    AvailabilityCache& c = availability();
    std::lock_guard guard(c.lock);
    if (auto it = c.answers.find(std::string(family)); it != c.answers.end()) return it->second;
    // Nothing means not asked yet, which callers must keep apart from a kept false.
    return std::nullopt;
}

void keep_answer(std::string_view family, bool ok) {
    AvailabilityCache& c = availability();
    std::lock_guard guard(c.lock);
    c.answers[std::string(family)] = ok;
}

}  // namespace

// Only letters and digits are required; a name without them passes.
bool face_shows_name(const OutlineFont& font, std::string_view name) {
    for (size_t pos = 0; pos < name.size();) {
        const char32_t c = next_code_point(name, pos);
        if (!is_letter_or_digit(c)) continue;
        if (font.glyph_index(c) != 0) continue;
        // Symbol fonts often place their glyphs from U+F000 on, so "A" (0x41) is also looked up at
        // 0xF041.
        if (c <= 0xFF && font.glyph_index(0xF000 + c) != 0) continue;
        return false;
    }
    return true;
}

std::optional<PreviewFont> load_preview_font(std::string_view family) {
    const FaceRecord* face = match_font_face(font_database(), family, false, false);
    if (!face) return std::nullopt;
    std::optional<std::vector<uint8_t>> read = read_face_file(*face);
    if (!read) return std::nullopt;
    PreviewFont out;
    out.bytes = std::make_shared<const std::vector<uint8_t>>(std::move(*read));
    out.index = face->index;
    out.font = OutlineFont::parse(*out.bytes, face->index, out.bytes);
    if (!out.font || !face_shows_name(*out.font, family)) return std::nullopt;
    return out;
}

bool preview_font_available(std::string_view family) {
    if (const std::optional<bool> known = kept_answer(family)) return *known;
    // The cache is not locked during the load, so two threads may both load the same family and
    // each store an answer.
    const bool ok = load_preview_font(family).has_value();
    keep_answer(family, ok);
    return ok;
}

std::optional<PixelBuffer> render_font_preview(std::string_view family) {
    if (family.empty()) return std::nullopt;
    const std::optional<bool> known = kept_answer(family);
    // An empty optional does not equal false, so an unknown family goes on to the load.
    if (known == false) return std::nullopt;
    // A family not asked about yet gets its answer from this load, not from a load of its own.
    const std::optional<PreviewFont> face = load_preview_font(family);
    if (!known) keep_answer(family, face.has_value());
    if (!face) return std::nullopt;
    ShapeObject box;
    box.tool = Tool::Text;
    box.text = std::string(family);
    box.style.font_size = kPreviewTextSize;
    box.style.stroke = {255, 255, 255, 255};
    box.style.fill = FillKind::None;
    const TextBoxMeasure m = measure_text_box(box, TextFont{face->font, false, false});
    const auto w = static_cast<uint32_t>(m.width), h = static_cast<uint32_t>(m.height);
    std::optional<RenderedObject> r = render_text_box(box, m, w, h);
    if (!r || r->image_width == 0 || r->image_height == 0) return std::nullopt;
    // White text premultiplied is its coverage in every channel: straight, it is white.
    PixelBuffer out(r->image_width, r->image_height, std::move(r->rgba));
    // Alpha at i + 3 is left alone: 128, 128, 128, 128 becomes 255, 255, 255, 128.
    for (size_t i = 0; i < out.data.size(); i += 4) out.data[i] = out.data[i + 1] = out.data[i + 2] = 255;
    return out;
}

}  // namespace bw
