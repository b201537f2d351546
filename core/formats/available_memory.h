// How much memory this process can still take: what the system reports available, within
// what this process's own limits leave it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace bw {

// "MemAvailable" of /proc/meminfo, lowered to what RLIMIT_AS and RLIMIT_DATA leave beyond
// the process's present size. Without /proc/meminfo, the free physical memory.
uint64_t available_memory_bytes();

// The "MemAvailable" figure of a /proc/meminfo text, in bytes; nothing when it has none.
std::optional<uint64_t> mem_available_of(std::string_view meminfo);

}  // namespace bw
