/*
 * Starts from the system's figure for free memory and lowers it by each process limit in turn, so
 * the smallest of the three wins. The /proc texts are read afresh on every call, and a figure that
 * can't be found drops out of the calculation instead of failing it.
 */
#include "core/formats/available_memory.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

namespace bw {
namespace {

// A file that can't be opened yields an empty text, in which the key searches then find nothing.
std::string read_text(const char* path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The number after `key` in a "Key:   123 kB" line, in bytes.
std::optional<uint64_t> kilobytes_after(std::string_view text, std::string_view key) {
    for (size_t at = text.find(key); at != std::string_view::npos; at = text.find(key, at + 1)) {
        // The key counts at the start of a line only, so a longer name that ends in it is passed
        // over.
        if (at != 0 && text[at - 1] != '\n') continue;
        std::string_view rest = text.substr(at + key.size());
        const size_t digits = rest.find_first_of("0123456789");
        if (digits == std::string_view::npos) return std::nullopt;
        rest.remove_prefix(digits);
        uint64_t kb = 0;
        if (std::from_chars(rest.data(), rest.data() + rest.size(), kb).ec != std::errc()) return std::nullopt;
        // Saturates instead of wrapping; a plain "2048 kB" gives 2097152.
        return kb > UINT64_MAX / 1024 ? UINT64_MAX : kb * 1024;
    }
    return std::nullopt;
}

// What `resource` still allows beyond `used` bytes; nothing when unlimited.
std::optional<uint64_t> limit_left(int resource, std::optional<uint64_t> used) {
    rlimit lim{};
    if (getrlimit(resource, &lim) != 0 || lim.rlim_cur == RLIM_INFINITY) return std::nullopt;
    // An unknown use counts as 0, which leaves the whole limit; a use above the limit leaves 0.
    const uint64_t limit = lim.rlim_cur, u = used.value_or(0);
    return limit > u ? limit - u : 0;
}

}  // namespace

std::optional<uint64_t> mem_available_of(std::string_view meminfo) { return kilobytes_after(meminfo, "MemAvailable:"); }

uint64_t available_memory_bytes() {
    std::optional<uint64_t> available = mem_available_of(read_text("/proc/meminfo"));
    if (!available) {
        const long pages = sysconf(_SC_AVPHYS_PAGES), size = sysconf(_SC_PAGESIZE);
        // sysconf answers -1 for a figure it lacks, and that becomes 0 bytes.
        available = pages > 0 && size > 0 ? uint64_t(pages) * uint64_t(size) : 0;
    }
    const std::string status = read_text("/proc/self/status");
    if (auto left = limit_left(RLIMIT_AS, kilobytes_after(status, "VmSize:"))) available = std::min(*available, *left);
    if (auto left = limit_left(RLIMIT_DATA, kilobytes_after(status, "VmData:"))) available = std::min(*available, *left);
    return *available;
}

}  // namespace bw
