/*
 * The archive grows in one byte buffer: add_entry appends a local header, the name and the data,
 * and keeps a record that finish_container later turns into a central directory entry. Both
 * headers take their shared fields from the same record through put_common, so they agree.
 * Checksum and sizes are computed before a header is written, so nothing is patched afterwards.
 * Entries must all be added before finishing, which consumes the writer.
 */
#include "core/formats/zip_writer.h"

#include <limits>

#include "core/base/tr.h"
#include "core/formats/deflate.h"

namespace bw {
namespace {

// Sizes and offsets are refused from this value up, so the largest accepted one, 4294967295, still
// fits the 32-bit fields.
constexpr uint64_t k4GiB = uint64_t{1} << 32;
constexpr uint16_t kVersion = 20;      // 2.0, host system 0
constexpr uint16_t kUtf8Flag = 0x0800;  // bit 11: the name is UTF-8
// Packed as years since 1980 * 512 + month * 32 + day: 0 + 32 + 1 = 33.
constexpr uint16_t kDosDate = 33;       // 1980-01-01, whatever the day of the save
constexpr int kDeflateLevel = 6;

std::string too_large() { return std::string(tr("O arquivo passou de 4 GB, o limite do formato.")); }

void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    // Lowest byte first, as ZIP requires: 0x04034b50 goes out as 50 4b 03 04.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The fields that the local and the central headers share, from "version needed" on.
void put_common(std::vector<uint8_t>& out, const EntryRecord& e) {
    put16(out, kVersion);
    put16(out, kUtf8Flag);
    put16(out, e.method);
    put16(out, 0);  // time
    put16(out, kDosDate);
    put32(out, e.crc);
    put32(out, e.compressed_size);
    put32(out, e.size);
    put16(out, static_cast<uint16_t>(e.name.size()));
    put16(out, 0);  // extra field length
}

}  // namespace

ContainerWriter new_container() { return {}; }

Status add_entry(ContainerWriter& writer, std::string_view name, std::span<const uint8_t> content, bool compress) {
    EntryRecord e;
    // Taken over the uncompressed content, even for a deflated entry.
    e.crc = crc32(content);
    // Lives at function scope because `data` may point into it until the bytes are appended.
    std::vector<uint8_t> deflated;
    std::span<const uint8_t> data = content;
    if (compress) {
        deflated = deflate_raw(content, kDeflateLevel);
        data = deflated;
        e.method = 8;
    }
    // New checks belong up here too: once the first byte is appended, a failure would leave a
    // partial entry behind.
    if (content.size() >= k4GiB || data.size() >= k4GiB || writer.bytes.size() >= k4GiB) return fail(too_large());
    if (name.size() > std::numeric_limits<uint16_t>::max()) return fail("nome de entrada longo demais");
    e.name = std::string(name);
    e.size = static_cast<uint32_t>(content.size());
    e.compressed_size = static_cast<uint32_t>(data.size());
    // Read before the signature is appended. A stored first entry "a.txt" of 10 bytes has offset 0
    // and takes 30 + 5 + 10 bytes, so the next one gets 45.
    e.offset = static_cast<uint32_t>(writer.bytes.size());

    auto& out = writer.bytes;
    put32(out, 0x04034b50);
    put_common(out, e);
    out.insert(out.end(), name.begin(), name.end());
    out.insert(out.end(), data.begin(), data.end());
    writer.entries.push_back(std::move(e));
    return {};
}

Result<std::vector<uint8_t>> finish_container(ContainerWriter&& writer) {
    // Taking the contents into a local empties the caller's writer on the failing returns as well.
    ContainerWriter w = std::move(writer);
    const uint64_t dir_offset = w.bytes.size();
    if (dir_offset >= k4GiB) return fail(too_large());
    if (w.entries.size() > std::numeric_limits<uint16_t>::max()) return fail("entradas demais no arquivo");
    auto& out = w.bytes;
    for (const auto& e : w.entries) {
        put32(out, 0x02014b50);
        put16(out, kVersion);  // version made by
        put_common(out, e);
        put16(out, 0);  // comment length
        put16(out, 0);  // starting disk
        put16(out, 0);  // internal attributes
        put32(out, 0);  // external attributes
        put32(out, e.offset);
        out.insert(out.end(), e.name.begin(), e.name.end());
    }
    // Bounds the directory size before the cast below. With no entries nothing was appended, and
    // the check on `dir_offset` already covers it.
    if (!w.entries.empty() && out.size() >= k4GiB) return fail(too_large());
    const auto count = static_cast<uint16_t>(w.entries.size());
    const auto dir_size = static_cast<uint32_t>(out.size() - dir_offset);
    put32(out, 0x06054b50);
    put16(out, 0);  // this disk
    put16(out, 0);  // disk of the central directory
    put16(out, count);
    // The format wants the count for this disk and the total, which are equal in a single-disk
    // archive.
    put16(out, count);
    put32(out, dir_size);
    put32(out, static_cast<uint32_t>(dir_offset));
    put16(out, 0);  // comment length
    return std::move(out);
}

}  // namespace bw
