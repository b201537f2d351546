// BMP, our own reader and writer: device-independent bitmaps of 1, 4, 8, 16, 24 and 32 bits
// (palettes, RLE4, RLE8, bit fields, top-down and bottom-up rows) into straight RGBA8, and
// 32-bit BMPs with an alpha mask out. The DIB reader also serves the icon reader.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/formats/decoded_picture.h"

namespace bw {

// Decodes a BMP file. Fails with the size text before any pixel memory is taken when the
// header is over the picture limits, and with a "BMP inválido" text when the header is
// damaged or the rows are missing.
Result<DecodedPicture> decode_bmp(std::span<const uint8_t> bytes);

// Decodes a bitmap that starts at its info header. `pixels_at` is the offset of the rows from
// the header's start, or nothing when they follow the palette directly (icons). With `icon`
// the stored height counts the colour rows and the 1-bit transparency mask that follows them.
Result<DecodedPicture> decode_dib(std::span<const uint8_t> dib, std::optional<uint64_t> pixels_at, bool icon);

// A 32-bit bottom-up BMP with a version-4 header and bit fields (alpha mask 0xFF000000),
// so that transparency survives.
Result<std::vector<uint8_t>> encode_bmp(const PixelBuffer& rgba);

}  // namespace bw
