// TIFF through libtiff, in memory: decoding the first image of a TIFF into straight RGBA8,
// and encoding RGBA8 with unassociated alpha, Deflate compression and the horizontal
// predictor.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/formats/decoded_picture.h"

namespace bw {

// Decodes the first image directory and reads its orientation tag. 8-bit RGB and RGBA
// strips are copied exactly; every other layout libtiff can read goes through its RGBA
// conversion. Fails with the size text before any pixel memory is taken when the
// directory's size is over the picture limits, and with a "TIFF inválido" text on damage.
Result<DecodedPicture> decode_tiff(std::span<const uint8_t> bytes);

Result<std::vector<uint8_t>> encode_tiff(const PixelBuffer& rgba);

}  // namespace bw
