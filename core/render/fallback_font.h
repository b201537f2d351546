// The built-in fallback face (Ubuntu Light), linked into the program: it draws every text
// whose family cannot be found, and the interface uses the same bytes as its default font.
#pragma once

#include <cstdint>
#include <span>

#include "core/render/outline_font.h"

namespace bw {

// The font file's bytes, living as long as the program.
std::span<const uint8_t> fallback_font_bytes();

// A new reference to the shared fallback font, parsed on the first call.
FontHandle fallback_font();

}  // namespace bw
