// Builds small ZIP files field by field for the reader tests, including the damaged and
// unusual ones our own writer never makes (encrypted flags, other methods, wrong CRCs,
// duplicate names, comments, entries sharing their data).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/formats/deflate.h"

namespace bw {

// Serialises a list of entries into an in-memory ZIP archive: local headers with their data, then
// the central directory, then the end record. The first pass writes truthful local headers and
// remembers each entry's values; the second writes the directory from those values, letting an
// entry's overrides replace them. Any damage a test asks for therefore sits in the directory
// alone, while the local headers still describe the real data. Tests add entries, adjust the
// newest one through the reference to it, and build last; building changes nothing, so it can be
// repeated.
struct CraftEntry {
    std::string name;
    std::vector<uint8_t> content;
    bool deflate = false;
    // Overrides of what goes into the central directory.
    std::optional<uint16_t> flags, method;
    std::optional<uint32_t> crc, compressed_size, uncompressed_size, offset;
    // Point the directory record at the local data of an earlier entry (by index).
    std::optional<size_t> share_data_of;
};

inline std::vector<uint8_t> bytes_of(std::string_view s) { return std::vector<uint8_t>(s.begin(), s.end()); }

class ZipCraft {
public:
    std::vector<CraftEntry> entries;
    std::string comment;

    ZipCraft& add(std::string name, std::vector<uint8_t> content, bool deflate = false) {
        entries.push_back(CraftEntry{std::move(name), std::move(content), deflate});
        return *this;
    }
    // The reference dies when the next `add` makes the vector grow, so set the overrides before
    // adding another entry. There must be at least one entry.
    CraftEntry& last() { return entries.back(); }

    std::vector<uint8_t> build() const {
        std::vector<uint8_t> out;
        struct Rec {
            uint32_t crc, csize, usize, offset;
            uint16_t method;
        };
        std::vector<Rec> recs;
        for (const CraftEntry& e : entries) {
            const std::vector<uint8_t> data = e.deflate ? deflate_raw(e.content, 6) : e.content;
            // The CRC and `usize` describe the content before compression, `csize` the bytes
            // stored. The offset is taken before the header is appended, so it points at the
            // signature.
            Rec r{crc32(e.content),
                  static_cast<uint32_t>(data.size()), static_cast<uint32_t>(e.content.size()),
                  static_cast<uint32_t>(out.size()), static_cast<uint16_t>(e.deflate ? 8 : 0)};
            put32(out, 0x04034B50);
            put16(out, 20);
            put16(out, 0x0800);
            put16(out, r.method);
            put16(out, 0);
            // A DOS date: year 0 since 1980, month 1 in bits 5 to 8, day 1, so 32 + 1 = 33.
            put16(out, 33);
            put32(out, r.crc);
            put32(out, r.csize);
            put32(out, r.usize);
            put16(out, static_cast<uint16_t>(e.name.size()));
            put16(out, 0);
            out.insert(out.end(), e.name.begin(), e.name.end());
            out.insert(out.end(), data.begin(), data.end());
            // Replaced only after the entry's own header and data are written, so those stay in
            // the file with no directory record pointing at them. The index must name an earlier
            // entry, because `recs` does not hold this one yet.
            if (e.share_data_of) r = recs[*e.share_data_of];
            recs.push_back(r);
        }
        const uint32_t dir = static_cast<uint32_t>(out.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            const CraftEntry& e = entries[i];
            const Rec& r = recs[i];
            put32(out, 0x02014B50);
            put16(out, 20);
            put16(out, 20);
            put16(out, e.flags.value_or(0x0800));
            put16(out, e.method.value_or(r.method));
            put16(out, 0);
            put16(out, 33);
            put32(out, e.crc.value_or(r.crc));
            put32(out, e.compressed_size.value_or(r.csize));
            put32(out, e.uncompressed_size.value_or(r.usize));
            put16(out, static_cast<uint16_t>(e.name.size()));
            put16(out, 0);
            put16(out, 0);
            put16(out, 0);
            put16(out, 0);
            put32(out, 0);
            put32(out, e.offset.value_or(r.offset));
            out.insert(out.end(), e.name.begin(), e.name.end());
        }
        // Measured before the end record is appended. One stored entry with a 1-byte name and 3
        // bytes of content gives `dir` = 30 + 1 + 3 = 34 and a size of 46 + 1 = 47.
        const uint32_t dir_size = static_cast<uint32_t>(out.size()) - dir;
        put32(out, 0x06054B50);
        put16(out, 0);
        put16(out, 0);
        put16(out, static_cast<uint16_t>(entries.size()));
        put16(out, static_cast<uint16_t>(entries.size()));
        put32(out, dir_size);
        put32(out, dir);
        put16(out, static_cast<uint16_t>(comment.size()));
        out.insert(out.end(), comment.begin(), comment.end());
        return out;
    }

private:
    static void put16(std::vector<uint8_t>& o, uint16_t v) {
        o.push_back(static_cast<uint8_t>(v));
        o.push_back(static_cast<uint8_t>(v >> 8));
    }
    // Low byte first, as ZIP requires: 0x04034B50 becomes 50 4B 03 04, the "PK" signature.
    static void put32(std::vector<uint8_t>& o, uint32_t v) {
        for (int i = 0; i < 4; ++i) o.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
};

}  // namespace bw
