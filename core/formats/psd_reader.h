// Reading PSD files: the fixed header checked against the picture limits, the layer records
// (names, opacity, visibility, rectangles, where their channels lie) and, on request, a
// layer's pixels placed on a canvas-size RGBA buffer or the stored merged image. Every size
// and length read is checked against the file before it is used. Which layers become
// document layers, and the layer memory budget, are the PSD import's.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/base/pixel_buffer.h"
#include "core/base/result.h"

namespace bw {

enum class PsdColourMode : uint16_t { Bitmap = 0, Grayscale = 1, Indexed = 2, Rgb = 3, Cmyk = 4, Duotone = 8 };

struct PsdChannel {
    int16_t id = 0;                 // 0.. colour channels, -1 transparency, -2/-3 masks
    std::span<const uint8_t> data;  // compression field and the plane, inside the file
};

struct PsdLayerRecord {
    std::string name;  // the Unicode name when the file has one, else the Pascal name
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    uint8_t opacity = 255;
    uint8_t flags = 0;  // bit 1 (value 2): hidden
    std::vector<PsdChannel> channels;
};

// A parsed file; its spans point into the bytes given to `parse_psd`, which must outlive it.
struct PsdFile {
    std::span<const uint8_t> bytes;
    uint32_t width = 0, height = 0;
    uint16_t channels = 0;  // of the merged image
    uint16_t depth = 8;     // bits per sample: 1, 8 or 16
    PsdColourMode mode = PsdColourMode::Rgb;
    std::array<uint8_t, 768> palette{};  // indexed mode: 256 reds, then greens, then blues
    std::vector<PsdLayerRecord> layers;  // bottom first; group start and end markers left out
    bool merged_alpha = false;           // the merged image's first extra channel is its transparency
    size_t merged_offset = 0;            // the merged image's compression field
    // Called with the parts of `bytes` that decoding is done with, when the bytes are a
    // mapping whose pages can be handed back; empty when they are not.
    std::function<void(std::span<const uint8_t>)> release;
};

// The canvas size from the fixed header. Fails with "não é um arquivo PSD" (under 26 bytes
// or no "8BPS") or "PSD grande demais ({w} × {h}); o limite é 16384 px por lado" (a side of
// 0 or over 16,384, or over 120,000,000 pixels).
struct PsdSize {
    uint32_t width = 0, height = 0;
};
Result<PsdSize> check_psd_header(std::span<const uint8_t> bytes);

// The header, then the layer records of version-1 files in RGB, grey, duotone, CMYK, indexed
// or bitmap mode at 1, 8 or 16 bits. Pixel data is located, not decoded. Fails with the
// header texts above or a text naming what is damaged or not supported.
Result<PsdFile> parse_psd(std::span<const uint8_t> bytes);

// The layer's pixels, straight RGBA8, at their offsets on a transparent canvas of the file's
// size (parts outside the canvas are cut off). Fails when its channel data is damaged, or
// with the out-of-memory text.
Result<PixelBuffer> psd_layer_pixels(const PsdFile& file, const PsdLayerRecord& layer);

// The stored merged image as straight RGBA8, opaque unless the file marks its transparency.
// Fails when the data is missing or damaged, or with the out-of-memory text.
Result<PixelBuffer> psd_merged_pixels(const PsdFile& file);

}  // namespace bw
