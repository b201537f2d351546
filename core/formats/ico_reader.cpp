/*
 * Checks the header and directory, ranks the entries by area and then by bit depth, and hands the
 * winner's bytes to the PNG or the bitmap decoder according to their signature.
 */
#include "core/formats/ico_reader.h"

#include <cstring>
#include <string>

#include "core/formats/bmp_codec.h"
#include "core/formats/png_codec.h"

namespace bw {

Result<DecodedPicture> decode_ico(std::span<const uint8_t> b) {
    auto u16 = [&](size_t at) { return uint32_t(b[at] | b[at + 1] << 8); };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    // The length is tested first because u16 does no bounds check.
    if (b.size() < 6 || u16(0) != 0 || u16(2) != 1 || u16(4) == 0) return fail("ICO inválido: cabeçalho");
    const uint32_t count = u16(4);
    if (6 + uint64_t(count) * 16 > b.size()) return fail("ICO inválido: diretório incompleto");
    int best = -1;
    uint64_t best_area = 0;
    uint32_t best_bpp = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t e = 6 + size_t(i) * 16;
        const uint64_t size = u32(e + 8), off = u32(e + 12);
        // The offset is tested first so that the subtraction cannot wrap. The 8-byte minimum keeps
        // the signature comparison below inside the data. A bad entry is passed over, not fatal.
        if (size < 8 || off > b.size() || size > b.size() - off) continue;
        // A width or height byte of 0 stands for 256.
        const uint64_t area = uint64_t(b[e] ? b[e] : 256) * (b[e + 1] ? b[e + 1] : 256);
        const uint32_t bpp = u16(e + 6);
        // 48 × 48 at 32 bits beats 48 × 48 at 8 wherever it stands; on a full tie the earlier
        // entry stays.
        if (best < 0 || area > best_area || (area == best_area && bpp > best_bpp)) {
            best = int(i);
            best_area = area;
            best_bpp = bpp;
        }
    }
    if (best < 0) return fail("ICO inválido: nenhuma imagem dentro do arquivo");
    const size_t e = 6 + size_t(best) * 16;
    const auto data = b.subspan(u32(e + 12), u32(e + 8));
    if (std::memcmp(data.data(), "\x89PNG\r\n\x1a\n", 8) == 0) {
        auto png = decode_png(data);
        if (png) png->orientation = 1;  // icons are shown as stored
        return png;
    }
    return decode_dib(data, std::nullopt, true);
}

}  // namespace bw
