// GIF through giflib: decoding the first frame of a GIF into straight RGBA8, and encoding a
// picture as one GIF frame whose palette libimagequant chooses.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/formats/decoded_picture.h"

namespace bw {

// Decodes the first frame, placed on a transparent canvas of the logical screen's size
// (grown to hold the frame when the frame reaches beyond it). Fails with the size text
// before any pixel memory is taken when that size is over the picture limits, and with a
// "GIF inválido" text on damaged data.
Result<DecodedPicture> decode_gif(std::span<const uint8_t> bytes);

// One GIF89a frame: up to 256 colours (255 and a transparent entry when any pixel has alpha
// below 128), dithered. Pixels with alpha below 128 become transparent, the others opaque.
Result<std::vector<uint8_t>> encode_gif(const PixelBuffer& rgba);

}  // namespace bw
