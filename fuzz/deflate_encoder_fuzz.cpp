// Our deflate encoder on any bytes, at any level and with any room: it never writes past the
// room it is given, and what it writes inflates back to the input, alone and followed by a
// last piece.
#include <libdeflate.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "core/formats/deflate_encoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int level = data[0] % 13;
    const bool last = data[1] & 1;
    const std::span<const uint8_t> input(data + 2, size - 2);
    // Room from a quarter of the input up to more than it ever needs.
    const size_t room = input.size() / 4 + (input.size() + 64) * (data[1] >> 1) / 64;
    std::vector<uint8_t> out(room + 16, 0xA5);
    const size_t n = bw::encode_deflate_piece(input, level, last, out.data(), room);
    for (size_t i = room; i < out.size(); ++i)
        if (out[i] != 0xA5) abort();
    if (n == 0) return 0;
    if (n > room) abort();
    out.resize(n);
    if (!last) out.insert(out.end(), {0x03, 0x00});  // a final empty block after the flush
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    std::vector<uint8_t> back(input.size() + 1);
    size_t got = 0;
    const auto r = libdeflate_deflate_decompress(d, out.data(), out.size(), back.data(), back.size(), &got);
    libdeflate_free_decompressor(d);
    if (r != LIBDEFLATE_SUCCESS || got != input.size() || (got && std::memcmp(back.data(), input.data(), got) != 0))
        abort();
    return 0;
}
