/*
 * Picks a reader by the file's signature and takes the size from fixed offsets, except for JPEG,
 * whose segments have to be walked, and WebP, which libwebp reads. The byte helpers check no
 * bounds, so their callers compare the span's size first. Sizes are returned as declared, and a
 * PNG may well declare zero.
 */
#include "core/formats/picture_size.h"

#include <webp/decode.h>

#include "core/formats/picture_format.h"

namespace bw {
namespace {

uint32_t be16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }
uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint32_t le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
int32_t le32s(const uint8_t* p) { return int32_t(le16(p) | le16(p + 2) << 16); }

std::optional<PictureSize> png_size(std::span<const uint8_t> b) {
    // Signature, then the IHDR chunk: length, type, width, height.
    if (b.size() < 24 || be32(b.data() + 12) != 0x49484452) return std::nullopt;
    return PictureSize{be32(b.data() + 16), be32(b.data() + 20)};
}

std::optional<PictureSize> jpeg_size(std::span<const uint8_t> b) {
    // Starts past the two-byte start marker, which the signature has already matched.
    size_t i = 2;
    while (i + 4 <= b.size()) {
        if (b[i] != 0xFF) return std::nullopt;
        const uint8_t m = b[i + 1];
        if (m == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD8)) {  // markers without a length
            i += 2;
            continue;
        }
        if (m == 0xD9 || m == 0xDA) return std::nullopt;  // image data before any frame
        const size_t len = be16(b.data() + i + 2);
        if (len < 2) return std::nullopt;
        // C4, C8 and CC lie within the frame range but do not start a frame, so they are stepped
        // over by length.
        const bool frame = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        if (frame) {
            if (len < 7 || i + 9 > b.size()) return std::nullopt;
            // Marker, length and one precision byte come first, then the height before the width.
            const uint32_t h = be16(b.data() + i + 5), w = be16(b.data() + i + 7);
            if (h == 0) return std::nullopt;  // height given later by a DNL marker
            return PictureSize{w, h};
        }
        // The length counts its own two bytes but not the marker: a segment of length 16 at i = 2
        // leads to i = 20.
        i += 2 + len;
    }
    return std::nullopt;
}

std::optional<PictureSize> bmp_size(std::span<const uint8_t> b) {
    if (b.size() < 26) return std::nullopt;
    const uint32_t header = le16(b.data() + 14) | le16(b.data() + 16) << 16;
    // The 12-byte header holds unsigned 16-bit sizes; the longer ones hold signed 32-bit sizes.
    if (header == 12) return PictureSize{le16(b.data() + 18), le16(b.data() + 20)};
    const int32_t w = le32s(b.data() + 18), h = le32s(b.data() + 22);
    if (w <= 0 || h == 0 || h == INT32_MIN) return std::nullopt;
    // A negative height means rows stored from the top down, so -600 gives 600.
    return PictureSize{uint64_t(w), uint64_t(h < 0 ? -int64_t(h) : h)};
}

}  // namespace

std::optional<PictureSize> read_picture_size(std::span<const uint8_t> bytes) {
    switch (picture_format_from_signature(bytes)) {
        case PictureFormat::Png: return png_size(bytes);
        case PictureFormat::Jpeg: return jpeg_size(bytes);
        case PictureFormat::Gif:
            if (bytes.size() < 10) return std::nullopt;
            return PictureSize{le16(bytes.data() + 6), le16(bytes.data() + 8)};
        case PictureFormat::Webp: {
            int w = 0, h = 0;
            if (!WebPGetInfo(bytes.data(), bytes.size(), &w, &h)) return std::nullopt;
            return PictureSize{uint64_t(w), uint64_t(h)};
        }
        case PictureFormat::Bmp: return bmp_size(bytes);
        default: return std::nullopt;
    }
}

}  // namespace bw
