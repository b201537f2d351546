// Our PNG encoder for RGBA8 images: IHDR, IDAT and IEND only, a filter chosen per row and a
// single-pass deflate, storing the rows when deflate would not make them smaller. Faster
// than a general PNG library at nearly the same size; decoding is left to the codecs.
#pragma once

#include <cstdint>
#include <vector>

#include "core/base/pixel_buffer.h"
#include "core/base/result.h"

namespace bw {

// The fast setting that notebook saves use.
inline constexpr int kPngFastLevel = 4;

// The PNG file of the image (colour type RGBA, 8 bits, not interlaced) at deflate `level`
// 1..12. A large image is encoded in bands by up to `threads` threads of the pool at once
// (0: the whole pool): a little more work in all, much less time; 1 encodes it on the
// calling thread alone. Fails only when a side is 0 or above 2^31 − 1.
Result<std::vector<uint8_t>> encode_png(const RgbaView& image, int level = kPngFastLevel, size_t threads = 0);

}  // namespace bw
