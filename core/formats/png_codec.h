// PNG files: decoding any PNG into straight RGBA8 through libspng, and the setting of our
// own encoder (png_encoder) that exported pictures and icons use.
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

// Deflate level of exported PNGs: smaller files than the notebook's fast setting, at a cost
// the user waits for only when exporting.
inline constexpr int kPngExportLevel = 6;

// Encodes a straight RGBA8 picture as PNG at the export level, in parallel bands. Fails with
// "imagem vazia" on an empty or inconsistent buffer, or with the out-of-memory text.
Result<std::vector<uint8_t>> encode_png_export(const PixelBuffer& rgba);

}  // namespace bw
