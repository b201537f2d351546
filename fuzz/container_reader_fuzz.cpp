// The container reader on any bytes: opening, then reading every entry it lists and one it
// does not, with the loader's limits.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/formats/container_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    bw::Result<bw::ContainerReader> reader = bw::open_container(bytes);
    if (!reader) return 0;
    for (const auto& [name, entry] : reader->entries) {
        (void)entry;
        (void)bw::read_container_entry(*reader, name, bw::kImageEntryLimit);
    }
    (void)bw::read_container_entry(*reader, "document.json", bw::kDocumentEntryLimit);
    return 0;
}
