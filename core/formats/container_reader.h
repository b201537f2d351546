// Reading a ".bwnb" container already wholly in memory: the end record, the central
// directory indexed by entry name, and the verified content of one entry at a time.
// Accepts what our writer produces plus small variations; no ZIP64, no encryption.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/base/result.h"

namespace bw {

// Fields of one central-directory record; the directory's values rule over the local header's.
struct ContainerEntry {
    uint16_t flags = 0;   // only bit 0, encryption, is looked at
    uint16_t method = 0;  // 0 stored, 8 deflate
    uint32_t crc32 = 0;
    uint64_t compressed_size = 0;
    uint64_t uncompressed_size = 0;
    uint64_t local_header_offset = 0;

    bool operator==(const ContainerEntry&) const = default;
};

struct ContainerReader {
    std::span<const uint8_t> bytes;  // owned by the caller for the whole load
    // Names as UTF-8 (each invalid byte replaced by U+FFFD), compared byte for byte.
    std::unordered_map<std::string, ContainerEntry> entries;
};

// Limits the notebook loader passes for its entries.
inline constexpr uint64_t kDocumentEntryLimit = 268'435'456;  // 256 MiB
inline constexpr uint64_t kImageEntryLimit = 1'073'741'824;   // 1 GiB

// Parses the end record and the central directory; fails with the damaged-file message.
Result<ContainerReader> open_container(std::span<const uint8_t> bytes);

// A new buffer with the entry's uncompressed, CRC-checked content, at most `limit` bytes.
// Fails with the missing-entry, encrypted, unsupported-compression or damaged message.
Result<std::vector<uint8_t>> read_container_entry(const ContainerReader& reader, std::string_view name,
                                                  uint64_t limit);

// The translated message for a container that is not a readable ".bwnb".
std::string damaged_file_message();

}  // namespace bw
