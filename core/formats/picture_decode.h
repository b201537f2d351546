// Opening a picture file's bytes: the format is taken from the content, the size limits are
// checked from the header before any pixel is decoded, and the EXIF orientation is applied.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/base/pixel_buffer.h"
#include "core/base/result.h"

namespace bw {

// Decodes PNG, JPEG, GIF, WebP, TIFF, BMP or ICO into straight RGBA8, turned upright by the
// file's orientation tag. The format comes from the first 16 bytes; `extension` (without
// the dot) decides only when no signature matches. Fails with "formato de imagem não
// suportado" when neither names a format, and with the decoder's own text otherwise.
Result<PixelBuffer> decode_picture(std::span<const uint8_t> bytes, std::string_view extension);

}  // namespace bw
