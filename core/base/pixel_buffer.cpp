#include "core/base/pixel_buffer.h"

#include <atomic>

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

}  // namespace bw
