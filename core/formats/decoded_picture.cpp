#include "core/formats/decoded_picture.h"

#include "core/base/available_memory.h"
#include "core/base/numeric.h"

namespace bw {

Status check_picture_size(uint64_t w, uint64_t h) {
    if (w >= 1 && h >= 1 && w <= kPictureMaxSide && h <= kPictureMaxSide && w * h <= kPictureMaxArea) return {};
    // The text names the side limit also when only the area is too large.
    return fail("imagem grande demais (" + std::to_string(w) + " × " + std::to_string(h) +
                "); o limite é 16384 px por lado");
}

Status check_pixel_memory(uint64_t w, uint64_t h, uint64_t copies) {
    uint64_t pixels = 0, bytes = 0;
    if (!checked_mul(w, h, pixels) || !checked_mul(pixels, 4 * copies, bytes) || !memory_fits(bytes))
        return fail(kOutOfMemoryText);
    return {};
}

}  // namespace bw
