// The rows of one channel plane of a PSD file, decoded one at a time: raw, PackBits (RLE)
// and zlib with or without the row predictor. Every length is checked against the bytes
// before it is used; a row buffer is the only memory taken. Turning samples into pixels is
// left to the PSD reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/base/result.h"

namespace bw {

// Failure texts shared by the PSD modules.
inline constexpr const char* kPsdTruncated = "PSD inválido: dados incompletos";
inline constexpr const char* kPsdDamagedData = "PSD inválido: dados de imagem danificados";

enum class PsdCompression : uint16_t { Raw = 0, Rle = 1, Zip = 2, ZipPredicted = 3 };

// Where one plane lies in the file. For RLE, `counts` holds a 16-bit byte count per row and
// `data` the rows it counts, in order; other compressions leave `counts` empty.
struct PsdPlane {
    PsdCompression compression = PsdCompression::Raw;
    std::span<const uint8_t> counts;
    std::span<const uint8_t> data;
    uint32_t rows = 0;
    uint64_t row_bytes = 0;   // packed bytes of one row (1-bit rows are padded to a byte)
    uint8_t sample_bytes = 1; // 2 for 16-bit samples, which the zlib predictor works on
};

// The longest decoded row a compressed plane may have (bytes): far past any real layer
// (30,000 pixels of 16 bits are 60,000 bytes) while keeping the row buffer small.
inline constexpr uint64_t kPsdMaxRowBytes = uint64_t(1) << 24;

class PsdChannelRows {
public:
    // Checks what can be checked before decoding (the raw plane's length, the RLE count
    // table, the row size of compressed planes). Fails with a "PSD inválido" text.
    static Result<PsdChannelRows> open(const PsdPlane& plane);

    PsdChannelRows(PsdChannelRows&&) noexcept;
    PsdChannelRows& operator=(PsdChannelRows&&) noexcept;
    ~PsdChannelRows();

    // The `row_bytes` bytes of row `r`; rows are asked for in increasing order, and rows
    // skipped over cost no decoding except in zlib planes. The pointer lasts until the next
    // call. Fails with a "PSD inválido" text when the data ends early or is damaged.
    Result<const uint8_t*> row(uint32_t r);

    // How many bytes at the start of the plane's `data` the rows read so far have used.
    size_t consumed() const;
    // The plane's data, where consumed() counts from.
    std::span<const uint8_t> data() const { return plane_.data; }

private:
    PsdChannelRows() = default;
    struct Inflater;

    PsdPlane plane_;
    uint32_t next_row_ = 0;      // RLE and zlib: the row the cursor stands before
    size_t rle_offset_ = 0;      // RLE: start of row `next_row_` within `data`
    std::vector<uint8_t> buffer_;
    std::unique_ptr<Inflater> inflater_;
};

}  // namespace bw
