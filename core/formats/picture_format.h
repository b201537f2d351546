// Which raster format a picture file holds: from the signature of its first bytes, or,
// when no signature matches, from the name's extension.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace bw {

enum class PictureFormat : uint8_t { Unknown, Png, Jpeg, Gif, Webp, Tiff, Bmp, Ico };

// The format whose signature begins `bytes` (only the first 16 bytes are looked at).
PictureFormat picture_format_from_signature(std::span<const uint8_t> bytes);

// The format an extension names, ASCII case ignored ("png", "jpg", "jpeg", "gif", "webp",
// "tif", "tiff", "bmp", "ico"); Unknown for any other text.
PictureFormat picture_format_from_extension(std::string_view extension);

}  // namespace bw
