// Decoding the image entries of notebooks. Our encoder writes them in one shape: 8-bit RGBA,
// not interlaced, IHDR, IDAT chunks, IEND and nothing else. Files of that shape are inflated
// in one call to libdeflate and unfiltered with SSE2, several times faster than a general
// PNG library; anything else, and every damaged file, goes through decode_picture, which
// gives its own pixels and its own failure texts.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "core/base/pixel_buffer.h"
#include "core/base/result.h"

namespace bw {

// How rows are unfiltered: with SSE2 where the build has it, or byte by byte.
enum class PngUnfilter { Vector, Scalar };

// The pixels of a PNG of our encoder's shape whose every chunk CRC, size, filter byte and
// zlib check is right, and whose size is within the picture limits; nullopt for any other
// bytes (then nothing has been decided about them).
std::optional<PixelBuffer> decode_notebook_png_fast(std::span<const uint8_t> bytes,
                                                    PngUnfilter unfilter = PngUnfilter::Vector);

// An image entry of a notebook: the fast path above when it applies, otherwise
// decode_picture(bytes, "png").
Result<PixelBuffer> decode_notebook_image(std::span<const uint8_t> bytes);

}  // namespace bw
