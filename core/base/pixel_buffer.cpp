#include "core/base/pixel_buffer.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

#include <sys/mman.h>

#include "core/base/thread_pool.h"

namespace bw {

namespace {

// From this size on, a buffer's memory is first touched by the thread pool. The system maps
// a large fresh block page by page on its first write, and one thread faulting in 64 MB
// takes several times as long as the pool does.
constexpr size_t kPoolBytes = size_t{8} << 20;

// Asks the system to back the block with huge pages where it can: 64 MB are then mapped in
// a few dozen faults instead of sixteen thousand, and given back as fast.
void ask_for_huge_pages(uint8_t* block, size_t n) {
    constexpr uintptr_t kPage = 4096;
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(block) + kPage - 1) & ~(kPage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + n) & ~(kPage - 1);
    if (end > begin) (void)madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

// Reserves `n` bytes in the empty `bytes` and has the pool write every page of the reserved
// block, so that filling the vector afterwards runs over memory that is already mapped.
void reserve_mapped(std::vector<uint8_t>& bytes, size_t n) {
    constexpr size_t kPage = 4096;
    bytes.reserve(n);
    uint8_t* block = bytes.data();
    ask_for_huge_pages(block, n);
    parallel_bands((n + kPage - 1) / kPage, 64, [block, n](size_t first, size_t last) {
        const size_t begin = first * kPage, end = std::min(n, last * kPage);
        std::memset(block + begin, 0, end - begin);
    });
}

bool on_pool(size_t n) { return n >= kPoolBytes && pool_concurrency() > 1; }

std::vector<uint8_t> zero_bytes(size_t n) {
    std::vector<uint8_t> bytes;
    if (on_pool(n)) reserve_mapped(bytes, n);
    bytes.resize(n);
    return bytes;
}

std::vector<uint8_t> copy_bytes(const std::vector<uint8_t>& from) {
    if (!on_pool(from.size())) return from;
    std::vector<uint8_t> bytes;
    reserve_mapped(bytes, from.size());
    bytes.assign(from.begin(), from.end());
    return bytes;
}

}  // namespace

PixelBuffer copy_on_this_thread(const PixelBuffer& from) {
    std::vector<uint8_t> bytes;
    bytes.reserve(from.data.size());
    if (from.data.size() >= kPoolBytes) ask_for_huge_pages(bytes.data(), from.data.size());
    bytes.assign(from.data.begin(), from.data.end());
    return PixelBuffer(from.width, from.height, std::move(bytes));
}

PixelBuffer blank_on_this_thread(uint32_t width, uint32_t height) {
    const size_t n = size_t{width} * height * 4;
    std::vector<uint8_t> bytes;
    bytes.reserve(n);
    if (n >= kPoolBytes) ask_for_huge_pages(bytes.data(), n);
    bytes.resize(n);
    return PixelBuffer(width, height, std::move(bytes));
}

uint64_t next_buffer_serial() {
    static std::atomic<uint64_t> counter{0};
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

PixelBuffer::PixelBuffer() : serial_(next_buffer_serial()) {}

PixelBuffer::PixelBuffer(uint32_t w, uint32_t h)
    : width(w), height(h), data(zero_bytes(static_cast<size_t>(w) * h * 4)), serial_(next_buffer_serial()) {}

PixelBuffer::PixelBuffer(uint32_t w, uint32_t h, std::vector<uint8_t> bytes)
    : width(w), height(h), data(std::move(bytes)), serial_(next_buffer_serial()) {}

PixelBuffer::PixelBuffer(const PixelBuffer& o)
    : width(o.width), height(o.height), data(copy_bytes(o.data)), serial_(next_buffer_serial()) {}

PixelBuffer::PixelBuffer(PixelBuffer&& o) noexcept
    : width(o.width), height(o.height), data(std::move(o.data)), serial_(o.serial_) {
    o.width = o.height = 0;
    o.data.clear();
    o.serial_ = next_buffer_serial();
}

PixelBuffer& PixelBuffer::operator=(const PixelBuffer& o) {
    if (this != &o) {
        width = o.width;
        height = o.height;
        if (data.capacity() >= o.data.size())
            data.assign(o.data.begin(), o.data.end());
        else
            data = copy_bytes(o.data);
        serial_ = next_buffer_serial();
    }
    return *this;
}

PixelBuffer& PixelBuffer::operator=(PixelBuffer&& o) noexcept {
    if (this != &o) {
        width = o.width;
        height = o.height;
        data = std::move(o.data);
        serial_ = o.serial_;
        o.width = o.height = 0;
        o.data.clear();
        o.serial_ = next_buffer_serial();
    }
    return *this;
}

void PixelBuffer::renew_serial() { serial_ = next_buffer_serial(); }

}  // namespace bw
