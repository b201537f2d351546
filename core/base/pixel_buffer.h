// An RGBA8 image held in memory: rows top to bottom, 4 bytes a pixel, straight alpha
// unless the owner says otherwise. Every buffer carries a serial that is never reused,
// and a copy gets a new one, so the serial can stand for the buffer's identity. The memory of
// a large new or copied buffer is first touched by the thread pool, and asks for huge pages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/base/cow.h"

namespace bw {

struct PixelBuffer {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> data;  // width × height × 4 bytes

    PixelBuffer();
    PixelBuffer(uint32_t w, uint32_t h);  // zero-filled (transparent)
    PixelBuffer(uint32_t w, uint32_t h, std::vector<uint8_t> bytes);
    PixelBuffer(const PixelBuffer& o);
    PixelBuffer(PixelBuffer&& o) noexcept;
    PixelBuffer& operator=(const PixelBuffer& o);
    PixelBuffer& operator=(PixelBuffer&& o) noexcept;

    uint64_t serial() const { return serial_; }
    // Takes a new serial, for owners that rewrite the pixels wholesale in place.
    void renew_serial();

    size_t pixel_count() const { return static_cast<size_t>(width) * height; }
    bool empty() const { return width == 0 || height == 0; }
    // True when the byte count matches the size.
    bool valid() const { return data.size() == pixel_count() * 4; }
    uint8_t* pixel(uint32_t x, uint32_t y) { return data.data() + (static_cast<size_t>(y) * width + x) * 4; }
    const uint8_t* pixel(uint32_t x, uint32_t y) const {
        return data.data() + (static_cast<size_t>(y) * width + x) * 4;
    }

private:
    uint64_t serial_;
};

uint64_t next_buffer_serial();

// A copy (with a new serial) made on the calling thread alone, without the pool: for a
// background thread, which must not take the pool's threads from the frame's own work.
PixelBuffer copy_on_this_thread(const PixelBuffer& from);
// A transparent buffer made the same way.
PixelBuffer blank_on_this_thread(uint32_t width, uint32_t height);

// A read-only window on RGBA8 rows: a whole buffer or a rectangle of one.
struct RgbaView {
    const uint8_t* data = nullptr;  // first pixel of the first row
    uint32_t width = 0, height = 0;
    size_t stride = 0;  // bytes from one row to the next
    const uint8_t* row(uint32_t y) const { return data + static_cast<size_t>(y) * stride; }
};

// The whole buffer as a view.
inline RgbaView view_of(const PixelBuffer& b) { return RgbaView{b.data.data(), b.width, b.height, size_t{b.width} * 4}; }

using SharedPixels = Cow<PixelBuffer>;

}  // namespace bw
