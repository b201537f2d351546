/*
 * Encodes the images first, because the directory that precedes them needs their lengths and
 * offsets, then writes the directory and the PNGs in one order.
 */
#include "core/formats/ico_writer.h"

#include "core/formats/icon_entries.h"

namespace bw {

Result<std::vector<uint8_t>> write_ico(const PixelBuffer& picture) {
    static constexpr uint32_t kSizes[] = {16, 32, 48, 256};
    auto pngs = icon_pngs(picture, kSizes);
    if (!pngs) return std::move(pngs).take_error();
    constexpr size_t kCount = std::size(kSizes);
    size_t total = 6 + 16 * kCount;
    for (const auto& p : *pngs) total += p.size();
    std::vector<uint8_t> out;
    out.reserve(total);
    auto le16 = [&](uint32_t v) { out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8)}); };
    // Low half first, so 0x00010002 is written 02 00 01 00.
    auto le32 = [&](uint32_t v) { le16(v & 0xFFFF), le16(v >> 16); };
    le16(0);  // reserved
    le16(1);  // icon
    le16(kCount);
    // Starts at 70, right after the 6-byte head and four 16-byte entries; with a first PNG of 400
    // bytes the second starts at 470.
    uint32_t offset = 6 + 16 * kCount;
    for (size_t i = 0; i < kCount; ++i) {
        const uint8_t side = kSizes[i] >= 256 ? 0 : uint8_t(kSizes[i]);  // 0 stands for 256
        out.insert(out.end(), {side, side, 0, 0});  // width, height, colour count, reserved
        le16(1);   // planes
        le16(32);  // bits per pixel
        le32(uint32_t((*pngs)[i].size()));
        le32(offset);
        offset += uint32_t((*pngs)[i].size());
    }
    for (const auto& p : *pngs) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace bw
