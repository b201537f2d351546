// What every picture decoder shares: the size limits checked from the header before any
// pixel memory is taken, and the decoded form (straight RGBA8 plus the orientation tag the
// file carried). Applying the orientation is left to picture_decode.
#pragma once

#include <cstdint>
#include <new>
#include <string>

#include "core/base/pixel_buffer.h"
#include "core/base/result.h"

namespace bw {

inline constexpr uint32_t kPictureMaxSide = 16384;
inline constexpr uint64_t kPictureMaxArea = 120'000'000;
// Working memory one decode may take beside its output (coefficient buffers and the like).
inline constexpr uint64_t kDecoderMemoryLimit = 1ull << 30;

// Failure text of a decode or encode that ran out of memory.
inline constexpr const char* kOutOfMemoryText = "memória insuficiente";

// Runs `f` (returning a Result), turning an exhausted allocation into the out-of-memory
// failure, so that a huge export or picture never ends the program.
template <class F>
auto catch_out_of_memory(F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const std::bad_alloc&) {
        return fail(kOutOfMemoryText);
    }
}

struct DecodedPicture {
    PixelBuffer pixels;       // straight RGBA8, rows top to bottom, as stored in the file
    uint8_t orientation = 1;  // EXIF orientation 1..8 (1: as stored)
};

// Succeeds when w and h lie in 1..16384 and w × h ≤ 120,000,000; otherwise fails with
// "imagem grande demais ({w} × {h}); o limite é 16384 px por lado".
Status check_picture_size(uint64_t w, uint64_t h);

// Succeeds when `copies` RGBA8 buffers of w × h pixels fit in the memory the program can
// still take; otherwise fails with the out-of-memory text. Asked before a buffer whose size
// a file declares is taken.
Status check_pixel_memory(uint64_t w, uint64_t h, uint64_t copies = 1);

}  // namespace bw
