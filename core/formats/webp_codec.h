// WebP through libwebp: decoding (lossy, lossless, alpha, the first frame of an animation)
// into straight RGBA8, and lossless encoding at the library's default effort.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/formats/decoded_picture.h"

namespace bw {

// Decodes a still WebP, or the first frame of an animated one on its canvas, and reads the
// orientation of its EXIF chunk. Fails with the size text before any pixel memory is taken
// when the canvas is over the picture limits, and with a "WebP inválido" text on damage.
Result<DecodedPicture> decode_webp(std::span<const uint8_t> bytes);

// Lossless WebP. Fails for pictures over 16383 px on a side, the format's own limit.
Result<std::vector<uint8_t>> encode_webp_lossless(const PixelBuffer& rgba);

}  // namespace bw
