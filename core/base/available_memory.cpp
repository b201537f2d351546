/*
 * Estimates how many more bytes the process can take. The system's own figure for available memory
 * comes first, with a page count as fallback, and is then lowered to whatever room the process's
 * resource limits leave. Both the system figure and the process's present usage are read as text
 * and parsed by kib_field_in. Nothing is cached, so each call reads the files again.
 */
#include "core/base/available_memory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

namespace bw {

std::optional<uint64_t> kib_field_in(std::string_view text, std::string_view name) {
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        // Moves on before the checks below, so a skipped line still advances; after a last line
        // without a newline this passes the end and stops the loop.
        at = end + 1;
        // The length test keeps line[name.size()] in range, and the colon rejects longer names
        // that merely start with this one.
        if (line.size() <= name.size() || line.substr(0, name.size()) != name || line[name.size()] != ':') continue;
        line.remove_prefix(name.size() + 1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        uint64_t v = 0;
        size_t digits = 0;
        for (; digits < line.size() && line[digits] >= '0' && line[digits] <= '9'; ++digits) {
            // Leaves room for any next digit, so v * 10 + 9 can't wrap.
            if (v > (UINT64_MAX - 9) / 10) return std::nullopt;
            v = v * 10 + uint64_t(line[digits] - '0');
        }
        if (digits == 0 || v > UINT64_MAX / 1024) return std::nullopt;
        return v * 1024;
    }
    return std::nullopt;
}

namespace {

std::string whole_text(const char* path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What `resource` still allows beyond `used` bytes; nothing when unlimited.
std::optional<uint64_t> limit_left(int resource, std::optional<uint64_t> used) {
    rlimit lim{};
    if (::getrlimit(resource, &lim) != 0 || lim.rlim_cur == RLIM_INFINITY) return std::nullopt;
    const uint64_t limit = lim.rlim_cur, u = used.value_or(0);
    // Usage above the limit gives 0 rather than wrapping: limit 100 with 150 used leaves 0.
    return limit > u ? limit - u : 0;
}

}  // namespace

uint64_t available_memory() {
    std::optional<uint64_t> room = kib_field_in(whole_text("/proc/meminfo"), "MemAvailable");
    if (!room) {
        const long pages = ::sysconf(_SC_AVPHYS_PAGES), size = ::sysconf(_SC_PAGESIZE);
        room = pages > 0 && size > 0 ? uint64_t(pages) * uint64_t(size) : UINT64_MAX;
    }
    // Under an address-space or data limit, allocations fail (or a library aborts) long
    // before the machine runs short.
    const std::string status = whole_text("/proc/self/status");
    // If the usage field can't be read, limit_left counts it as 0 and the whole limit becomes the
    // cap.
    if (auto left = limit_left(RLIMIT_AS, kib_field_in(status, "VmSize"))) room = std::min(*room, *left);
    if (auto left = limit_left(RLIMIT_DATA, kib_field_in(status, "VmData"))) room = std::min(*room, *left);
    return *room;
}

bool memory_fits(uint64_t bytes) { return bytes <= available_memory(); }

}  // namespace bw
