// The images inside icon files: the picture resampled (Lanczos, radius 3) to fit a square
// of each size, centred on transparency at that size, and encoded as PNG. Shared by the ICO
// and ICNS writers; the containers are theirs.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/base/pixel_buffer.h"
#include "core/base/result.h"

namespace bw {

// The picture fitted into a size × size square: its longer side becomes `size`, the shorter
// one is scaled alike (at least 1), and it sits at offset (⌊(size − w′) / 2⌋, ⌊(size − h′) / 2⌋)
// with every pixel around it (0, 0, 0, 0). Only the square of the requested size is made,
// never one of the picture's own longer side.
PixelBuffer fit_to_square(const PixelBuffer& picture, uint32_t size);

// The PNG bytes of fit_to_square for each size, in the order given; sizes that repeat are
// computed once. Fails with "imagem vazia" for a picture without pixels, with the PNG
// encoder's text, or with the out-of-memory text.
Result<std::vector<std::vector<uint8_t>>> icon_pngs(const PixelBuffer& picture, std::span<const uint32_t> sizes);

}  // namespace bw
