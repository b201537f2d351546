// EXIF orientation: reading the tag from an EXIF block and turning decoded pixels so that
// they show upright. Decoders find the block in their own containers.
#pragma once

#include <cstdint>
#include <span>

#include "core/base/pixel_buffer.h"

namespace bw {

// The orientation tag (1..8) of IFD0 in an EXIF block, with or without the "Exif\0\0"
// prefix; 1 when the block is damaged, has no such tag or holds a value outside 1..8.
uint8_t exif_orientation(std::span<const uint8_t> exif);

// The picture as it should be shown for `orientation` (2..8: the mirrors and quarter turns
// of the EXIF values; anything else leaves it unchanged). Turns 5..8 swap width and height.
PixelBuffer apply_orientation(PixelBuffer pixels, uint8_t orientation);

}  // namespace bw
