// Writing the ZIP subset of ".bwnb" files in memory: entries stored or raw-deflated, UTF-8
// names, no extra fields, no comments, no data descriptors and a fixed 1980-01-01 time
// stamp, closed by the central directory. Which entries a notebook holds is the writer's.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/result.h"

namespace bw {

struct EntryRecord {
    std::string name;
    uint32_t crc = 0;
    uint32_t compressed_size = 0;
    uint32_t size = 0;
    uint32_t offset = 0;  // of the local header
    uint16_t method = 0;  // 0 stored, 8 deflated
};

struct ContainerWriter {
    std::vector<uint8_t> bytes;  // only ever appended to
    std::vector<EntryRecord> entries;
};

// An empty container.
ContainerWriter new_container();

// Appends one entry, deflated at level 6 when `compress` is set (even if that is longer).
// Fails, changing nothing, when the content, its data or its offset reaches 4 GiB (localised
// "O arquivo passou de 4 GB, o limite do formato.") or the name is longer than 65,535 bytes.
Status add_entry(ContainerWriter& writer, std::string_view name, std::span<const uint8_t> content, bool compress);

// Appends the central directory and the end record and returns the archive; fails past
// 65,535 entries or 4 GiB. The writer is used up either way.
Result<std::vector<uint8_t>> finish_container(ContainerWriter&& writer);

}  // namespace bw
