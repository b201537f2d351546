// Deflate compression and the CRC-32 of the ZIP and PNG formats, over libdeflate, with one
// compressor per thread and level kept for the thread's life (setting one up is costly).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct libdeflate_compressor;

namespace bw {

// The compressor of the calling thread for `level` (0..12); never null.
libdeflate_compressor* thread_compressor(int level);

// A raw deflate stream (no zlib header or trailer) of `data` at `level`. Large inputs are
// compressed in pieces on the thread pool, every piece but the last by our own encoder
// (deflate_encoder.h), whose pieces join into one stream.
std::vector<uint8_t> deflate_raw(std::span<const uint8_t> data, int level);
// The same on the calling thread alone, in one piece.
std::vector<uint8_t> deflate_raw_serial(std::span<const uint8_t> data, int level);

// The IEEE 802.3 CRC-32 (the one of ZIP and PNG), continuing from `crc` (0 to start).
uint32_t crc32(std::span<const uint8_t> data, uint32_t crc = 0);

}  // namespace bw
