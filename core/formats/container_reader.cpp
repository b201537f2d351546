/*
 * Reads a ZIP-style container in two stages. open_container finds the end record from the back and
 * indexes the central directory by name; read_container_entry later follows one entry to its local
 * header, unpacks it and verifies its size and checksum. The reader holds a view of the caller's
 * bytes, not a copy, so they must outlive it. Offsets and lengths from the file are untrusted:
 * they are tested with `within` in 64 bits before the bytes they point to are read.
 */
#include "core/formats/container_reader.h"

#include <libdeflate.h>

#include <memory>

#include "core/base/tr.h"
#include "core/base/utf8_lossy.h"
#include "core/formats/deflate.h"

namespace bw {
namespace {

constexpr uint32_t kEndSignature = 0x06054B50;
constexpr uint32_t kDirSignature = 0x02014B50;
constexpr uint32_t kLocalSignature = 0x04034B50;
constexpr size_t kEndSize = 22;
constexpr size_t kDirFixed = 46;
constexpr size_t kLocalFixed = 30;
constexpr size_t kMaxComment = 65535;

// A deflate stream cannot expand by more than 1032 to 1 (a 258-byte match coded in two
// bits); a size claim beyond that is damage, refused before any buffer is allocated.
constexpr uint64_t kMaxDeflateRatio = 1032;

// Little-endian reads without a range check; the bytes must be known to lie in the file.
uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// True when [pos, pos + len) lies within a file of `size` bytes, without overflow.
bool within(uint64_t pos, uint64_t len, uint64_t size) { return pos <= size && len <= size - pos; }

// Lets a unique_ptr release the decompressor on every return path.
struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

}  // namespace

std::string damaged_file_message() { return std::string(tr("O arquivo está danificado ou não é um .bwnb.")); }

Result<ContainerReader> open_container(std::span<const uint8_t> bytes) {
    const uint64_t len = bytes.size();
    if (len < kEndSize) return fail(damaged_file_message());
    const uint8_t* data = bytes.data();

    // The end record may be followed by a comment of up to 65535 bytes, so the search reaches back
    // at most 65557 bytes from the end of the file.
    const uint64_t lowest = len > kEndSize + kMaxComment ? len - (kEndSize + kMaxComment) : 0;
    uint64_t end = len - kEndSize;
    // Going backwards, the signature nearest the end wins. Testing for `lowest` before the
    // decrement keeps the unsigned position from wrapping below 0.
    while (u32(data + end) != kEndSignature) {
        if (end == lowest) return fail(damaged_file_message());
        --end;
    }
    const uint16_t total = u16(data + end + 10);
    uint64_t pos = u32(data + end + 16);

    ContainerReader reader;
    reader.bytes = bytes;
    // The count has 16 bits, so a damaged file can reserve room for at most 65535 entries.
    reader.entries.reserve(total);
    for (uint32_t i = 0; i < total; ++i) {
        if (!within(pos, 4, len) || u32(data + pos) != kDirSignature) return fail(damaged_file_message());
        if (!within(pos, kDirFixed, len)) return fail(damaged_file_message());
        const uint8_t* rec = data + pos;
        ContainerEntry e;
        e.flags = u16(rec + 8);
        e.method = u16(rec + 10);
        e.crc32 = u32(rec + 16);
        e.compressed_size = u32(rec + 20);
        e.uncompressed_size = u32(rec + 24);
        const uint16_t name_len = u16(rec + 28);
        const uint16_t extra_len = u16(rec + 30);
        const uint16_t comment_len = u16(rec + 32);
        e.local_header_offset = u32(rec + 42);
        if (!within(pos + kDirFixed, name_len, len)) return fail(damaged_file_message());
        // Whatever flag bit 11 says, names are taken as UTF-8, invalid bytes becoming U+FFFD.
        std::string name = utf8_lossy(std::string_view(reinterpret_cast<const char*>(rec + kDirFixed), name_len));
        // A later record of the same name replaces the earlier one.
        reader.entries.insert_or_assign(std::move(name), e);
        // The extra field and the comment are skipped unread. If they run past the file, the check
        // at the top of the next round fails; after the last record it makes no difference.
        pos += kDirFixed + name_len + extra_len + comment_len;
    }
    return reader;
}

Result<std::vector<uint8_t>> read_container_entry(const ContainerReader& reader, std::string_view name,
                                                  uint64_t limit) {
    auto it = reader.entries.find(std::string(name));
    if (it == reader.entries.end())
        return fail(std::string(tr("falta no arquivo")) + ": " + std::string(name));
    const ContainerEntry& e = it->second;
    if (e.flags & 1) return fail(std::string(tr("O arquivo está protegido por senha.")));
    // Tested on the declared size, before the output buffer is allocated from it.
    if (e.uncompressed_size > limit) return fail(damaged_file_message());

    const uint64_t len = reader.bytes.size();
    const uint8_t* data = reader.bytes.data();
    const uint64_t local = e.local_header_offset;
    if (!within(local, 4, len) || u32(data + local) != kLocalSignature) return fail(damaged_file_message());
    if (!within(local, kLocalFixed, len)) return fail(damaged_file_message());
    // The name and extra lengths come from the local header because they may differ from the
    // directory's; they decide where the data begins.
    const uint64_t start = local + kLocalFixed + u16(data + local + 26) + u16(data + local + 28);
    if (!within(start, e.compressed_size, len)) return fail(damaged_file_message());
    const uint8_t* src = data + start;

    std::vector<uint8_t> out;
    if (e.method == 0) {
        if (e.compressed_size != e.uncompressed_size) return fail(damaged_file_message());
        out.assign(src, src + e.compressed_size);
    } else if (e.method == 8) {
        // 100 compressed bytes may claim at most 104224. The slack of 1024 leaves room for tiny
        // streams, and the product of a 32-bit size and 1032 fits in 64 bits.
        if (e.uncompressed_size > e.compressed_size * kMaxDeflateRatio + 1024) return fail(damaged_file_message());
        // The output buffer is the declared size: a stream that would write more fails, and
        // one that writes less fails the size check below, both as damage.
        out.resize(e.uncompressed_size);
        std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> d(libdeflate_alloc_decompressor());
        if (!d) return fail(damaged_file_message());
        size_t produced = 0;
        // Given a place for the count, libdeflate accepts a stream shorter than the buffer and
        // reports its length in `produced`.
        const libdeflate_result r = libdeflate_deflate_decompress(
            d.get(), src, e.compressed_size, out.data(), out.size(), &produced);
        if (r != LIBDEFLATE_SUCCESS) return fail(damaged_file_message());
        out.resize(produced);
    } else {
        return fail(std::string(tr("O arquivo usa uma compressão que o Brushwright não lê.")));
    }
    if (out.size() != e.uncompressed_size) return fail(damaged_file_message());
    // The checksum is of the unpacked bytes, so it covers stored and deflated entries alike.
    if (crc32(out) != e.crc32) return fail(damaged_file_message());
    return out;
}

}  // namespace bw
