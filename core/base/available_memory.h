// How much more memory the program can take: what the system reports as available, capped by
// the room left under the process's address-space limit. Buffers whose size comes from a file
// are weighed against it before they are taken, so that a huge declared size is refused with
// a message instead of ending the program (and every open document with it).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace bw {

// The value of a "Name:   123 kB" line of a /proc/meminfo or /proc/self/status text, in
// bytes; nothing when the line is missing or unreadable.
std::optional<uint64_t> kib_field_in(std::string_view text, std::string_view name);

// Bytes the program can still take: "MemAvailable" (else the free physical memory) within
// what RLIMIT_AS and RLIMIT_DATA leave beyond the process's present size; UINT64_MAX when the
// system tells nothing.
uint64_t available_memory();

// True when `bytes` more fit in what available_memory() reports.
bool memory_fits(uint64_t bytes);

}  // namespace bw
