#include "core/formats/psd_channel_rows.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/base/numeric.h"

namespace bw {
namespace {

// Rows skipped in a zlib plane are inflated through a scratch buffer of at most this size.
constexpr uint64_t kInflateSkipPiece = uint64_t(1) << 16;

}  // namespace

struct PsdChannelRows::Inflater {
    z_stream z{};
    bool ended = false;
    Inflater() = default;
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    ~Inflater() { inflateEnd(&z); }
};

PsdChannelRows::PsdChannelRows(PsdChannelRows&&) noexcept = default;
PsdChannelRows& PsdChannelRows::operator=(PsdChannelRows&&) noexcept = default;
PsdChannelRows::~PsdChannelRows() = default;

Result<PsdChannelRows> PsdChannelRows::open(const PsdPlane& plane) {
    PsdChannelRows c;
    c.plane_ = plane;
    switch (plane.compression) {
        case PsdCompression::Raw: {
            uint64_t size = 0;
            if (!checked_mul(uint64_t(plane.rows), plane.row_bytes, size) || size > plane.data.size())
                return fail(kPsdTruncated);
            return c;
        }
        case PsdCompression::Rle: {
            if (plane.counts.size() < uint64_t(plane.rows) * 2) return fail(kPsdTruncated);
            // Every counted row must be in the file, so a short file is refused before the
            // caller takes memory for the rows.
            uint64_t total = 0;
            for (uint32_t r = 0; r < plane.rows; ++r) total += uint64_t(plane.counts[size_t(r) * 2]) << 8 | plane.counts[size_t(r) * 2 + 1];
            if (total > plane.data.size()) return fail(kPsdTruncated);
            break;
        }
        case PsdCompression::Zip:
        case PsdCompression::ZipPredicted:
            // zlib counts its input in 32 bits; a channel's length field is 32 bits too.
            if (plane.data.size() > UINT32_MAX) return fail(kPsdDamagedData);
            c.inflater_ = std::make_unique<Inflater>();
            if (inflateInit(&c.inflater_->z) != Z_OK) return fail(kPsdDamagedData);
            c.inflater_->z.next_in = const_cast<Bytef*>(plane.data.data());
            c.inflater_->z.avail_in = uInt(plane.data.size());
            break;
        default:
            return fail("PSD inválido: compressão desconhecida");
    }
    if (plane.row_bytes > kPsdMaxRowBytes) return fail("PSD: camada larga demais");
    c.buffer_.resize(size_t(plane.row_bytes));
    return c;
}

namespace {

// PackBits: a header n of 0..127 copies n + 1 bytes, -1..-127 repeats the next byte 1 - n
// times, -128 does nothing. Output past the row's end is dropped (some writers let the last
// run overshoot); a row that comes out short is damaged.
bool unpack_bits(const uint8_t* in, size_t in_len, uint8_t* out, size_t out_len) {
    size_t i = 0, o = 0;
    while (o < out_len) {
        if (i >= in_len) return false;
        const int8_t n = int8_t(in[i++]);
        if (n >= 0) {
            const size_t k = size_t(n) + 1;
            if (in_len - i < k) return false;
            std::memcpy(out + o, in + i, std::min(k, out_len - o));
            i += k;
            o += std::min(k, out_len - o);
        } else if (n != -128) {
            if (i >= in_len) return false;
            const size_t k = std::min(size_t(1 - n), out_len - o);
            std::memset(out + o, in[i++], k);
            o += k;
        }
    }
    return true;
}

// Undoes the row predictor: each sample was stored as its difference from the one before.
void unpredict(uint8_t* row, size_t len, uint8_t sample_bytes) {
    if (sample_bytes == 2) {
        uint16_t prev = 0;
        for (size_t i = 0; i + 1 < len; i += 2) {
            prev = uint16_t(prev + (uint16_t(row[i]) << 8 | row[i + 1]));
            row[i] = uint8_t(prev >> 8);
            row[i + 1] = uint8_t(prev);
        }
    } else {
        for (size_t i = 1; i < len; ++i) row[i] = uint8_t(row[i] + row[i - 1]);
    }
}

}  // namespace

Result<const uint8_t*> PsdChannelRows::row(uint32_t r) {
    const PsdPlane& p = plane_;
    if (r >= p.rows || r < next_row_) return fail(kPsdDamagedData);
    switch (p.compression) {
        case PsdCompression::Raw:
            next_row_ = r + 1;
            return p.data.data() + size_t(r * p.row_bytes);
        case PsdCompression::Rle: {
            auto count = [&](uint32_t i) { return size_t(p.counts[size_t(i) * 2]) << 8 | p.counts[size_t(i) * 2 + 1]; };
            for (; next_row_ < r; ++next_row_) rle_offset_ += count(next_row_);
            const size_t n = count(r);
            if (rle_offset_ > p.data.size() || p.data.size() - rle_offset_ < n) return fail(kPsdTruncated);
            if (!unpack_bits(p.data.data() + rle_offset_, n, buffer_.data(), buffer_.size())) return fail(kPsdDamagedData);
            rle_offset_ += n;
            next_row_ = r + 1;
            return buffer_.data();
        }
        default: {
            z_stream& z = inflater_->z;
            const auto inflate_into = [&](uint8_t* out, size_t n) -> Status {
                z.next_out = out;
                z.avail_out = uInt(n);
                while (z.avail_out) {
                    if (inflater_->ended) return fail(kPsdTruncated);
                    const int rc = inflate(&z, Z_NO_FLUSH);
                    if (rc == Z_STREAM_END) inflater_->ended = true;
                    else if (rc != Z_OK) return fail(rc == Z_BUF_ERROR ? kPsdTruncated : kPsdDamagedData);
                }
                return {};
            };
            // The rows before `r` are inflated in large pieces and dropped: a layer may begin
            // far above the canvas, and one call per short row would take minutes there.
            if (uint64_t skip = uint64_t(r - next_row_) * p.row_bytes; skip > 0) {
                std::vector<uint8_t> scratch(size_t(std::min<uint64_t>(skip, kInflateSkipPiece)));
                for (; skip > 0; skip -= std::min<uint64_t>(skip, scratch.size()))
                    if (Status s = inflate_into(scratch.data(), size_t(std::min<uint64_t>(skip, scratch.size()))); !s)
                        return std::move(s).take_error();
            }
            if (Status s = inflate_into(buffer_.data(), buffer_.size()); !s) return std::move(s).take_error();
            next_row_ = r + 1;
            if (p.compression == PsdCompression::ZipPredicted) unpredict(buffer_.data(), buffer_.size(), p.sample_bytes);
            return buffer_.data();
        }
    }
}

size_t PsdChannelRows::consumed() const {
    switch (plane_.compression) {
        case PsdCompression::Raw: return size_t(std::min<uint64_t>(uint64_t(next_row_) * plane_.row_bytes, plane_.data.size()));
        case PsdCompression::Rle: return std::min(rle_offset_, plane_.data.size());
        default: return size_t(inflater_->z.next_in - plane_.data.data());
    }
}

}  // namespace bw
