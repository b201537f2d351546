// ICO reading, our own: picks the largest image of an icon directory (then the deepest) and
// decodes it, whether it is stored as PNG or as a bitmap with a transparency mask.
#pragma once

#include <cstdint>
#include <span>

#include "core/formats/decoded_picture.h"

namespace bw {

// Decodes the best image of an icon file. Fails with an "ICO inválido" text when the
// directory is damaged or points outside the file, and with the image decoder's text (the
// size limit included) otherwise.
Result<DecodedPicture> decode_ico(std::span<const uint8_t> bytes);

}  // namespace bw
