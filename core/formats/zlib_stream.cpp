#include "core/formats/zlib_stream.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "core/base/thread_pool.h"
#include "core/formats/decoded_picture.h"

namespace bw {
namespace {

constexpr size_t kPiece = 1u << 20;
constexpr size_t kWindow = 32768;

struct Piece {
    std::vector<uint8_t> out;
    uLong adler = 1;
    size_t size = 0;
};

// Deflates one piece as raw deflate data ending on a byte boundary (a sync flush), or with
// the final block when it is the last piece.
bool deflate_piece(size_t index, size_t size, const ByteSource& fill, int level, Piece& piece) {
    const size_t start = index * kPiece;
    const size_t n = std::min(kPiece, size - start);
    const size_t dict = std::min(kWindow, start);
    const bool last = start + n == size;
    std::vector<uint8_t> in(dict + n);
    fill(start - dict, dict + n, in.data());
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    bool ok = dict == 0 || deflateSetDictionary(&z, in.data(), uInt(dict)) == Z_OK;
    piece.out.resize(deflateBound(&z, uLong(n)) + 16);
    z.next_in = in.data() + dict;
    z.avail_in = uInt(n);
    z.next_out = piece.out.data();
    z.avail_out = uInt(piece.out.size());
    ok = ok && deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH) == (last ? Z_STREAM_END : Z_OK) && z.avail_in == 0;
    piece.out.resize(piece.out.size() - z.avail_out);
    deflateEnd(&z);
    piece.adler = adler32(1, in.data() + dict, uInt(n));
    piece.size = n;
    return ok;
}

Result<std::vector<uint8_t>> compress(size_t size, const ByteSource& fill, int level) {
    level = std::clamp(level, 0, 9);
    const size_t count = std::max<size_t>(1, (size + kPiece - 1) / kPiece);
    std::vector<Piece> pieces(count);
    std::atomic<bool> failed{false};
    if (size == 0) {
        // An empty stream still needs its one final block.
        pieces[0].out = {0x03, 0x00};
    } else {
        parallel_for(count, [&](size_t i) {
            if (!deflate_piece(i, size, fill, level, pieces[i])) failed = true;
        });
    }
    if (failed) return fail(kOutOfMemoryText);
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
