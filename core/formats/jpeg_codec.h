// JPEG through libjpeg-turbo: decoding (greyscale, YCbCr, RGB, CMYK and YCCK, baseline,
// progressive and arithmetic) into straight RGBA8, and baseline encoding of a picture
// flattened onto white.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/formats/decoded_picture.h"

namespace bw {

// Decodes a JPEG and reads the orientation of its EXIF block. Fails with the size text
// before any pixel memory is taken when the frame header is over the picture limits, and
// with a "JPEG inválido" text on damaged data (including more than 1000 progressive scans,
// which could otherwise keep the decoder busy for minutes on a few kilobytes).
Result<DecodedPicture> decode_jpeg(std::span<const uint8_t> bytes);

// Baseline JPEG, 3 channels of 8 bits, 4:2:0, at `quality` clamped to 10..100. Each pixel is
// flattened onto white first (see flatten_onto_white); alpha is dropped.
Result<std::vector<uint8_t>> encode_jpeg(const PixelBuffer& rgba, int quality);

// Straight RGBA over opaque white, per channel (c·a + 255·(255 − a) + 127) ÷ 255 in integers;
// writes `count` RGB triples.
void flatten_onto_white(const uint8_t* rgba, uint8_t* rgb, size_t count);

}  // namespace bw
