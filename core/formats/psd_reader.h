// Reading PSD files: the header, the layer records (name, visibility, opacity, rectangle and
// channels) and the stored composite, decoded on request into RGBA of the canvas size. Reads
// 8-bit RGB and greyscale files, channels raw, PackBits or zlib-compressed (with or without
// prediction). Blend modes, clipping, groups, masks and effects are left out. Every offset and
// length is checked against the bytes, which stay the caller's.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/base/pixel_buffer.h"
#include "core/base/result.h"

namespace bw {

struct PsdChannel {
    int16_t id = 0;  // 0, 1, 2 colour (0 alone in greyscale), -1 transparency, others masks
    uint64_t offset = 0, length = 0;  // of its data in the file, compression field included
};

struct PsdLayer {
    std::string name;  // the Unicode name when there is one, else the Pascal name (Latin-1)
    uint8_t flags = 0;  // bit 1: hidden
    uint8_t opacity = 255;
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    std::vector<PsdChannel> channels;
};

struct PsdFile {
    uint32_t width = 0, height = 0;
    uint16_t channels = 0;  // of the composite
    uint16_t mode = 3;      // 1 greyscale, 3 RGB
    std::vector<PsdLayer> layers;  // bottom first, as the records stand
    uint64_t composite_offset = 0;  // the image data section
};

// Parses the file's structure (no pixels yet). Fails with a "PSD inválido: …" text on damage,
// or with "PSD em modo de cor não suportado" / "PSD com profundidade não suportada" for
// files other than 8-bit RGB or greyscale.
Result<PsdFile> parse_psd(std::span<const uint8_t> bytes);

// The layer's pixels on a transparent canvas of the file's size (its channels placed at the
// layer's rectangle, cut at the canvas). Fails on damaged channel data.
Result<PixelBuffer> psd_layer_pixels(const PsdFile& psd, std::span<const uint8_t> bytes, size_t index);

// The stored composite image as RGBA of the file's size (its fourth channel as alpha when
// it has one, else opaque). Fails on damaged data.
Result<PixelBuffer> psd_composite(const PsdFile& psd, std::span<const uint8_t> bytes);

}  // namespace bw
