// Our own deflate encoder, for the pieces of a stream that are compressed side by side: each
// piece can end in a sync flush (an empty stored block on a byte boundary, its blocks not
// final), so that the next piece's data follows it as it is. libdeflate, which makes the
// other streams, always ends its output with a final block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace bw {

// Raw deflate data of `data` at `level` (0..12, the scale of libdeflate's levels: 0 stores,
// 1–4 take the longest match found at each byte, 5 and above also try the next byte, and a
// higher level searches further), written to `out`. Unless `last`, the data ends in a sync
// flush and no block is final; when `last`, it ends the stream. Writes no byte past
// `out + capacity`; returns the size, or 0 when the data does not fit there with 13 bytes
// to spare.
size_t encode_deflate_piece(std::span<const uint8_t> data, int level, bool last, uint8_t* out, size_t capacity);

}  // namespace bw
