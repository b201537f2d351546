#include "core/formats/zlib_stream.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "core/base/thread_pool.h"
#include "core/formats/decoded_picture.h"
#include "core/formats/deflate.h"
#include "core/formats/deflate_encoder.h"

namespace bw {
namespace {

constexpr size_t kPiece = 1u << 20;

struct Piece {
    std::vector<uint8_t> out;
    uint32_t adler = 1;
    size_t size = 0;
};

// Appends `n` bytes as non-final stored blocks.
void append_stored(std::vector<uint8_t>& out, const uint8_t* data, size_t n) {
    for (size_t at = 0; at < n;) {
        const size_t len = std::min<size_t>(65535, n - at);
        const uint8_t head[5] = {0, uint8_t(len), uint8_t(len >> 8), uint8_t(~len), uint8_t(~len >> 8)};
        out.insert(out.end(), head, head + 5);
        out.insert(out.end(), data + at, data + at + len);
        at += len;
    }
}

// Deflates one piece as raw deflate data: the last piece, by libdeflate, ends the stream;
// every other one ends on a byte boundary after an empty stored block.
void deflate_piece(size_t index, size_t size, const ByteSource& fill, int level, Piece& piece) {
    const size_t start = index * kPiece;
    const size_t n = std::min(kPiece, size - start);
    const bool last = start + n == size;
    std::vector<uint8_t> in(n);
    fill(start, n, in.data());
    libdeflate_compressor* c = thread_compressor(level);
    piece.out.resize(libdeflate_deflate_compress_bound(c, n) + 64);
    // Only our own encoder ends a piece in the sync flush that lets the next one follow.
    const size_t got = last ? libdeflate_deflate_compress(c, in.data(), n, piece.out.data(), piece.out.size())
                            : encode_deflate_piece(in, level, false, piece.out.data(), piece.out.size());
    if (got) {
        piece.out.resize(got);
    } else {
        // Never expected of libdeflate's own output; stored blocks are always valid.
        piece.out.clear();
        append_stored(piece.out, in.data(), n);
        if (last) piece.out.insert(piece.out.end(), {0x03, 0x00});
    }
    piece.adler = libdeflate_adler32(1, in.data(), n);
    piece.size = n;
}

Result<std::vector<uint8_t>> compress(size_t size, const ByteSource& fill, int level) {
    level = std::clamp(level, 0, 12);
    const size_t count = std::max<size_t>(1, (size + kPiece - 1) / kPiece);
    std::vector<Piece> pieces(count);
    if (size == 0) {
        // An empty stream still needs its one final block.
        pieces[0].out = {0x03, 0x00};
    } else {
        parallel_for(count, [&](size_t i) { deflate_piece(i, size, fill, level, pieces[i]); });
    }
    size_t total = 2 + 4;
    for (const Piece& p : pieces) total += p.out.size();
    std::vector<uint8_t> out;
    out.reserve(total);
    // CMF 0x78: deflate with a 32 KiB window; FLG chosen so that the pair is a multiple of 31.
    const uint8_t flevel = level < 2 ? 0 : (level < 6 ? 1 : (level == 6 ? 2 : 3));
    const uint8_t flg0 = uint8_t(flevel << 6);
    out.push_back(0x78);
    out.push_back(uint8_t(flg0 + (31 - (0x78 * 256 + flg0) % 31) % 31));
    uLong adler = 1;
    for (const Piece& p : pieces) {
        out.insert(out.end(), p.out.begin(), p.out.end());
        if (p.size) adler = adler32_combine(adler, p.adler, z_off_t(p.size));
    }
    for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(adler >> s));
    return out;
}

}  // namespace

Result<std::vector<uint8_t>> zlib_compress(size_t size, const ByteSource& fill, int level) {
    return catch_out_of_memory([&] { return compress(size, fill, level); });
}

}  // namespace bw
