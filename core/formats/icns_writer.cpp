/*
 * Asks icon_pngs for all the images at once, then wraps each in a typed, length-prefixed element
 * behind the file head.
 */
#include "core/formats/icns_writer.h"

#include <array>

#include "core/formats/icon_entries.h"

namespace bw {

Result<std::vector<uint8_t>> write_icns(const PixelBuffer& picture) {
    static constexpr std::array<const char*, 11> kTypes = {"icp4", "icp5", "icp6", "ic07", "ic08", "ic09",
                                                           "ic10", "ic11", "ic12", "ic13", "ic14"};
    // Pairs with kTypes by index; sizes that repeat, such as 32 for icp5 and ic11, are encoded
    // once by icon_pngs.
    static constexpr uint32_t kSizes[11] = {16, 32, 64, 128, 256, 512, 1024, 32, 64, 256, 512};
    auto pngs = icon_pngs(picture, kSizes);
    if (!pngs) return std::move(pngs).take_error();
    // Summed before writing, because the file head holds the whole length.
    uint64_t total = 8;
    for (const auto& p : *pngs) total += 8 + p.size();
    std::vector<uint8_t> out;
    out.reserve(size_t(total));
    auto be32 = [&](uint64_t v) { out.insert(out.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}); };
    out.insert(out.end(), {'i', 'c', 'n', 's'});
    be32(total);
    for (size_t i = 0; i < kTypes.size(); ++i) {
        out.insert(out.end(), kTypes[i], kTypes[i] + 4);
        // The length counts its own 8-byte head, so a 500-byte PNG is stored with 508.
        be32((*pngs)[i].size() + 8);
        out.insert(out.end(), (*pngs)[i].begin(), (*pngs)[i].end());
    }
    return out;
}

}  // namespace bw
