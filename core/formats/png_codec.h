// PNG through libspng: decoding any PNG into straight RGBA8, and the export encoder
// (RGBA8 at the library's default compression). The notebook's own fast PNG encoder is
// a separate module.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/formats/decoded_picture.h"

namespace bw {

// Decodes a PNG (any bit depth and colour type, tRNS applied, eXIf orientation read).
// Fails with the size text before any pixel memory is taken when the header is over the
// picture limits, and with a "PNG inválido" text on damaged data.
Result<DecodedPicture> decode_png(std::span<const uint8_t> bytes);

// Encodes a straight RGBA8 picture as PNG. Fails on an empty or inconsistent buffer.
Result<std::vector<uint8_t>> encode_png_export(const PixelBuffer& rgba);

}  // namespace bw
