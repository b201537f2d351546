// The size a picture file declares in its header, read without decoding anything, so that a
// caller can judge it (limits, memory budgets) before any pixel memory is taken.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace bw {

struct PictureSize {
    uint64_t width = 0, height = 0;
    bool operator==(const PictureSize&) const = default;
};

// The declared size of a PNG, JPEG, GIF (its logical screen), WebP or BMP file; nothing for
// other formats or when the header cannot be read (the decoder then judges the file).
std::optional<PictureSize> read_picture_size(std::span<const uint8_t> bytes);

}  // namespace bw
