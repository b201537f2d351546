// zlib streams (RFC 1950 header, deflate data, Adler-32 trailer) compressed on the thread
// pool: the input is cut into 1 MiB pieces deflated side by side, and joined into one
// stream that any inflater reads. The input is produced piece by piece by the caller, so
// it never needs to exist whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/base/result.h"

namespace bw {

// Writes bytes [offset, offset + count) of the input to `dst`. Called from pool threads.
using ByteSource = std::function<void(size_t offset, size_t count, uint8_t* dst)>;

// The zlib stream of `size` input bytes at deflate `level` (0..12, libdeflate's scale).
// Fails only when memory runs out.
Result<std::vector<uint8_t>> zlib_compress(size_t size, const ByteSource& fill, int level);

}  // namespace bw
