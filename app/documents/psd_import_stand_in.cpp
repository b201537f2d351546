// Until a PSD reader is in place: the header checks that need none, then a refusal.
#include <cstring>

#include "app/documents/psd_import.h"
#include "core/base/tr.h"
#include "core/formats/file_read.h"

namespace bw {

std::optional<PixelBuffer> import_psd(AppState& app, const std::filesystem::path& path, bool as_layer, double now) {
    auto failed = [&](const std::string& e) {
        set_status(app, tr_fmt(as_layer ? "Erro ao abrir: {e}" : "Erro ao abrir PSD: {e}", {{"e", e}}), now);
        return std::nullopt;
    };
    Result<std::vector<uint8_t>> bytes = read_file_bytes(path);
    if (!bytes) return failed(bytes.error());
    const std::vector<uint8_t>& b = *bytes;
    // The length test comes first: it keeps the four-byte compare and the reads below, which go up
    // to byte 21, inside the buffer.
    if (b.size() < 26 || std::memcmp(b.data(), "8BPS", 4) != 0) return failed("não é um arquivo PSD");
    // Big-endian: the bytes 00 00 04 00 give 1024.
    auto be32 = [&](size_t at) { return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3]; };
    const uint64_t h = be32(14), w = be32(18);
    // The area has its own limit: 12000 × 12000 passes the side test, but its 144,000,000 pixels
    // are too many. The 64-bit values keep the product from overflowing.
    if (w == 0 || h == 0 || w > 16384 || h > 16384 || w * h > 120'000'000)
        return failed("PSD grande demais (" + std::to_string(w) + " × " + std::to_string(h) +
                      "); o limite é 16384 px por lado");
    return failed("este PSD usa recursos que ainda não são suportados");
}

}  // namespace bw
