/*
 * Finds the orientation by walking the first TIFF directory of an EXIF block, and turns a picture
 * by looking up, for each output pixel, the stored pixel that belongs there. The reader's u16 and
 * u32 check no bounds themselves, so a has() call must cover the bytes first.
 */
#include "core/formats/picture_orientation.h"

#include <cstring>
#include <utility>

namespace bw {
namespace {

struct TiffReader {
    std::span<const uint8_t> b;
    bool little = true;

    // Compares n with what is left after `at` instead of adding the two, so a huge offset cannot
    // wrap around.
    bool has(uint64_t at, uint64_t n) const { return at <= b.size() && n <= b.size() - at; }
    uint16_t u16(size_t at) const {
        return little ? uint16_t(b[at] | b[at + 1] << 8) : uint16_t(b[at] << 8 | b[at + 1]);
    }
    uint32_t u32(size_t at) const {
        return little ? uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24
                      : uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | uint32_t(b[at + 3]);
    }
};

}  // namespace

uint8_t exif_orientation(std::span<const uint8_t> exif) {
    static constexpr uint8_t kPrefix[6] = {'E', 'x', 'i', 'f', 0, 0};
    // Offsets in the block count from the TIFF header, so the prefix must be cut off before any is
    // used.
    if (exif.size() >= 6 && std::memcmp(exif.data(), kPrefix, 6) == 0) exif = exif.subspan(6);
    TiffReader r{exif};
    if (!r.has(0, 8)) return 1;
    if (exif[0] == 'I' && exif[1] == 'I') r.little = true;
    else if (exif[0] == 'M' && exif[1] == 'M') r.little = false;
    else return 1;
    if (r.u16(2) != 42) return 1;
    const uint32_t ifd = r.u32(4);
    if (!r.has(ifd, 2)) return 1;
    const uint16_t count = r.u16(ifd);
    for (uint32_t i = 0; i < count; ++i) {
        // With ifd 8 the entries start at 10, 22, 34 and so on. The sum is 64-bit so that an ifd
        // near the 32-bit limit does not wrap before has() sees it.
        const uint64_t e = uint64_t(ifd) + 2 + uint64_t(i) * 12;
        if (!r.has(e, 12)) return 1;
        if (r.u16(e) != 0x0112) continue;
        // SHORT, one value, held in the first two bytes of the value field.
        if (r.u16(e + 2) != 3 || r.u32(e + 4) != 1) return 1;
        const uint16_t v = r.u16(e + 8);
        return (v >= 1 && v <= 8) ? uint8_t(v) : 1;
    }
    return 1;
}

PixelBuffer apply_orientation(PixelBuffer src, uint8_t orientation) {
    if (orientation < 2 || orientation > 8 || src.empty() || !src.valid()) return src;
    const uint32_t w = src.width, h = src.height;
    const bool swap = orientation >= 5;
    PixelBuffer out(swap ? h : w, swap ? w : h);
    const uint32_t ow = out.width, oh = out.height;
    const uint8_t* in = src.data.data();
    uint8_t* dst = out.data.data();
    for (uint32_t y = 0; y < oh; ++y) {
        for (uint32_t x = 0; x < ow; ++x) {
            // (sx, sy): the stored pixel that shows at (x, y).
            uint32_t sx, sy;
            switch (orientation) {
                case 2: sx = w - 1 - x; sy = y; break;
                case 3: sx = w - 1 - x; sy = h - 1 - y; break;
                case 4: sx = x; sy = h - 1 - y; break;
                case 5: sx = y; sy = x; break;
                // A 3 x 2 picture becomes 2 x 3, and its (0, 0) comes from sx = 0, sy = 1, the
                // stored bottom-left pixel: a quarter turn clockwise.
                case 6: sx = y; sy = h - 1 - x; break;
                case 7: sx = w - 1 - y; sy = h - 1 - x; break;
                default: sx = w - 1 - y; sy = x; break;  // 8
            }
            std::memcpy(dst + (size_t(y) * ow + x) * 4, in + (size_t(sy) * w + sx) * 4, 4);
        }
    }
    return out;
}

}  // namespace bw
