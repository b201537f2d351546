#include "core/base/pixel_buffer.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "core/base/thread_pool.h"

namespace bw {

uint64_t next_buffer_serial() {
    static std::atomic<uint64_t> counter{0};
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

PixelBuffer::PixelBuffer() : serial_(next_buffer_serial()) {}

PixelBuffer::PixelBuffer(uint32_t w, uint32_t h)
    : width(w), height(h), data(static_cast<size_t>(w) * h * 4, 0), serial_(next_buffer_serial()) {}

PixelBuffer::PixelBuffer(uint32_t w, uint32_t h, std::vector<uint8_t> bytes)
    : width(w), height(h), data(std::move(bytes)), serial_(next_buffer_serial()) {}

PixelBuffer::PixelBuffer(const PixelBuffer& o)
    : width(o.width), height(o.height), data(o.data), serial_(next_buffer_serial()) {}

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
        data = o.data;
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

std::vector<uint8_t> zero_bytes_on_pool(size_t n) {
    constexpr size_t kPage = 4096, kMinBytes = size_t{8} << 20;
    std::vector<uint8_t> bytes;
    if (n < kMinBytes || pool_concurrency() == 1) {
        bytes.resize(n);
        return bytes;
    }
    // The reserved block is written by the pool before the vector takes its size, so that
    // the zero fill of resize() below runs over pages that are already mapped.
    bytes.reserve(n);
    uint8_t* block = bytes.data();
    parallel_bands((n + kPage - 1) / kPage, 64, [block, n](size_t first, size_t last) {
        const size_t begin = first * kPage, end = std::min(n, last * kPage);
        std::memset(block + begin, 0, end - begin);
    });
    bytes.resize(n);
    return bytes;
}

}  // namespace bw
