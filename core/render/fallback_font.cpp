/*
 * Exposes the font bytes linked in under two C symbols and parses them once into a shared handle;
 * a failed parse aborts the program, so callers never receive a null handle.
 */
#include "core/render/fallback_font.h"

#include <cstdio>
#include <cstdlib>

extern "C" const unsigned char bw_fallback_font[];
extern "C" const unsigned long long bw_fallback_font_size;

namespace bw {

std::span<const uint8_t> fallback_font_bytes() {
    return {bw_fallback_font, static_cast<size_t>(bw_fallback_font_size)};
}

FontHandle fallback_font() {
    static const FontHandle font = [] {
        FontHandle f = OutlineFont::parse(fallback_font_bytes(), 0, nullptr);
        if (!f) {
            std::fputs("valid font\n", stderr);
            std::abort();
        }
        return f;
    }();
    return font;
}

}  // namespace bw
