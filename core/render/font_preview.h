// Previews of the system families for the font picker: whether a family's regular face can
// show its own name (fonts of other scripts and icon fonts cannot), the face itself, and a
// picture of the name written in it. The canvas text draws chosen fonts through
// text_font.h; previews never enter that cache, so scrolling the list keeps no font files.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/base/pixel_buffer.h"
#include "core/render/outline_font.h"

namespace bw {

// A family's regular face: the parsed font holding its file's bytes.
struct PreviewFont {
    std::shared_ptr<const std::vector<uint8_t>> bytes;
    uint32_t index = 0;  // face index in the file
    FontHandle font;
};

// Whether `font` has a glyph for every letter and digit of `name` (a code point up to 255
// also counts through a symbol font's 0xF000 + code point).
bool face_shows_name(const OutlineFont& font, std::string_view name);

// The family's face at weight 400, normal width, upright, from the system font database;
// nothing when the family has no face, its file cannot be read or parsed, or it cannot show
// its own name.
std::optional<PreviewFont> load_preview_font(std::string_view family);

// Whether `load_preview_font` succeeds for the family. The answer is kept for the rest of the
// run (one process-wide table, safe from any thread; no lock is held while a file loads).
bool preview_font_available(std::string_view family);

// Size in pixels at which previews write the family's name.
inline constexpr float kPreviewTextSize = 16.0f;

// The family's name written in its own face at 16 pixels, white on transparent (straight
// alpha), within the text's usual margin of 4 pixels; nothing when the family cannot be
// previewed.
std::optional<PixelBuffer> render_font_preview(std::string_view family);

}  // namespace bw
