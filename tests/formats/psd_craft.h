// Hand-made PSD files for the reader's tests: every section laid out from plain fields, so a
// test can state the one length or field it damages. Planes are written raw, PackBits or
// zlib (with or without the row predictor).
#pragma once

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bw::test {

// Growing byte buffer that writes numbers in big-endian order, as PSD stores them. Each writer
// keeps just the low bits of its argument, so negative values go in as their two's complement
// after a cast.
struct Be {
    std::vector<uint8_t> b;
    void u8(uint32_t v) { b.push_back(uint8_t(v)); }
    void u16(uint32_t v) { u8(v >> 8), u8(v); }
    void u32(uint32_t v) { u16(v >> 16), u16(v); }
    void text(const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }
    void bytes(const std::vector<uint8_t>& v) { b.insert(b.end(), v.begin(), v.end()); }
};

// Overwrites four bytes in place, for damaging a field of a finished file. The caller must make
// sure that at + 4 does not pass the end of b.
inline void put_be32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
}

// PackBits rows: runs of three or more equal bytes repeat, the rest go as literals.
inline std::vector<uint8_t> packbits_row(const std::vector<uint8_t>& row) {
    // For example, 5 5 5 7 8 becomes FE 05 01 07 08: a run of three, then two literals.
    std::vector<uint8_t> out;
    size_t i = 0;
    while (i < row.size()) {
        size_t run = 1;
        while (i + run < row.size() && run < 128 && row[i + run] == row[i]) ++run;
        if (run >= 3) {
            // A run is stored as 1 - run: 3 gives -2 (FE) and the maximum of 128 gives -127 (81).
            // The value -128, a no-op in PackBits, is therefore never written.
            out.push_back(uint8_t(int8_t(1 - int(run))));
            out.push_back(row[i]);
            i += run;
            continue;
        }
        // Literals end where three equal bytes begin. No such triple starts at i itself, or the
        // run branch would have taken it, so lit reaches at least 1 and the loop moves forward.
        size_t lit = 0;
        while (i + lit < row.size() && lit < 128) {
            if (i + lit + 2 < row.size() && row[i + lit] == row[i + lit + 1] && row[i + lit] == row[i + lit + 2]) break;
            ++lit;
        }
        out.push_back(uint8_t(lit - 1));
        out.insert(out.end(), row.begin() + long(i), row.begin() + long(i + lit));
        i += lit;
    }
    return out;
}

// The numeric values are written to the file as the compression field, so they must not be
// renumbered.
enum class Packing { Raw = 0, Rle = 1, Zip = 2, ZipPredicted = 3 };

// The compression field's value, then the plane of `rows` rows of `row_bytes` bytes each.
inline std::vector<uint8_t> plane(const std::vector<uint8_t>& samples, uint32_t rows, Packing packing,
                                  int sample_bytes = 1) {
    Be out;
    out.u16(uint32_t(packing));
    // Zero rows give zero row bytes instead of a division by zero.
    const size_t row_bytes = rows ? samples.size() / rows : 0;
    if (packing == Packing::Raw) {
        out.bytes(samples);
    } else if (packing == Packing::Rle) {
        std::vector<std::vector<uint8_t>> packed;
        for (uint32_t r = 0; r < rows; ++r)
            packed.push_back(packbits_row(std::vector<uint8_t>(samples.begin() + long(r * row_bytes),
                                                               samples.begin() + long((r + 1) * row_bytes))));
        // The 16-bit lengths of all rows come before the first row's data, which is why the rows
        // are packed in advance.
        for (const auto& p : packed) out.u16(uint32_t(p.size()));
        for (const auto& p : packed) out.bytes(p);
    } else {
        std::vector<uint8_t> src = samples;
        if (packing == Packing::ZipPredicted)
            for (uint32_t r = 0; r < rows; ++r) {
                uint8_t* row = src.data() + r * row_bytes;
                if (sample_bytes == 2) {
                    // Goes from right to left so that each sample is reduced by its neighbour's
                    // original value; the first sample stays as it is. The difference is taken on
                    // 16 bits, so 0100 followed by 00FF stores FFFF for the second.
                    for (size_t i = row_bytes / 2; i-- > 1;) {
                        const uint16_t v = uint16_t(row[2 * i] << 8 | row[2 * i + 1]);
                        const uint16_t p = uint16_t(row[2 * i - 2] << 8 | row[2 * i - 1]);
                        const uint16_t d = uint16_t(v - p);
                        row[2 * i] = uint8_t(d >> 8), row[2 * i + 1] = uint8_t(d);
                    }
                } else {
                    // Same right-to-left order on single bytes: 10 12 15 becomes 10 2 3.
                    for (size_t i = row_bytes; i-- > 1;) row[i] = uint8_t(row[i] - row[i - 1]);
                }
            }
        // compressBound gives room for the worst case; compress2 then replaces n with the real
        // length, to which the buffer is cut.
        uLongf n = compressBound(uLong(src.size()));
        std::vector<uint8_t> z(n);
        compress2(z.data(), &n, src.data(), uLong(src.size()), 9);
        z.resize(n);
        out.bytes(z);
    }
    return out.b;
}

// One channel of a layer. A declared_length changes the length in the layer record alone; data is
// still written in full.
struct CraftChannel {
    int16_t id = 0;
    std::vector<uint8_t> data;              // compression field and plane
    std::optional<uint32_t> declared_length;  // a length field that lies
};

struct CraftLayer {
    // Signed edges, so a layer may begin above or to the left of the canvas.
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    std::vector<CraftChannel> channels;
    uint8_t opacity = 255, flags = 0;
    std::string blend_signature = "8BIM";
    std::string pascal;
    std::optional<std::u16string> unicode;
    std::optional<uint32_t> divider;  // section divider type
};

// Description of a whole file. Nothing checks the fields against each other, so a test can make
// the header, layers and merged planes disagree.
struct CraftPsd {
    uint16_t version = 1;
    uint32_t width = 4, height = 3;
    uint16_t channels = 3, depth = 8, mode = 3;
    std::vector<uint8_t> colour_data;
    bool has_layer_section = true;
    std::vector<CraftLayer> layers;
    // In PSD a negative layer count says that the first extra channel of the merged picture is its
    // transparency.
    bool negative_count = true;
    std::optional<int16_t> count;          // overrides the count written
    bool layers_in_lr16 = false;           // layers in a global "Lr16" setting instead
    std::vector<uint8_t> merged;           // compression field and planes
};

// Writes the count, then the records of all layers, then their channel data in the same order. A
// reader finds each plane by adding up the lengths in the records.
inline std::vector<uint8_t> layer_info(const CraftPsd& p) {
    Be info;
    // Two layers with negative_count give -2, stored as FFFE. An explicit count replaces this
    // without changing how many layers follow.
    const int16_t n = p.count ? *p.count : int16_t(p.negative_count ? -int(p.layers.size()) : int(p.layers.size()));
    info.u16(uint16_t(n));
    for (const CraftLayer& l : p.layers) {
        info.u32(uint32_t(l.top)), info.u32(uint32_t(l.left)), info.u32(uint32_t(l.bottom)), info.u32(uint32_t(l.right));
        info.u16(uint32_t(l.channels.size()));
        for (const CraftChannel& c : l.channels) {
            info.u16(uint16_t(c.id));
            info.u32(c.declared_length ? *c.declared_length : uint32_t(c.data.size()));
        }
        info.text(l.blend_signature);
        info.text("norm");
        info.u8(l.opacity), info.u8(0), info.u8(l.flags), info.u8(0);
        // Built apart because its length has to be written ahead of it.
        Be extra;
        // Empty layer mask and empty blending ranges. These 8 bytes keep the block aligned, so the
        // name with its length byte can be padded to 4 by the total size.
        extra.u32(0), extra.u32(0);
        extra.u8(uint32_t(l.pascal.size()));
        extra.text(l.pascal);
        while (extra.b.size() % 4) extra.u8(0);
        if (l.unicode) {
            Be u;
            // Counts UTF-16 units without the padding, while the block length below includes it:
            // one unit gives a count of 1 and a length of 8.
            u.u32(uint32_t(l.unicode->size()));
            for (char16_t c : *l.unicode) u.u16(c);
            while (u.b.size() % 4) u.u8(0);
            extra.text("8BIMluni");
            extra.u32(uint32_t(u.b.size()));
            extra.bytes(u.b);
        }
        if (l.divider) {
            extra.text("8BIMlsct");
            extra.u32(4);
            extra.u32(*l.divider);
        }
        info.u32(uint32_t(extra.b.size()));
        info.bytes(extra.b);
    }
    for (const CraftLayer& l : p.layers)
        for (const CraftChannel& c : l.channels) info.bytes(c.data);
    // Keeps the layer information at an even length; the padding byte is part of the length
    // craft_psd writes.
    if (info.b.size() % 2) info.u8(0);
    return info.b;
}

inline std::vector<uint8_t> craft_psd(const CraftPsd& p) {
    Be f;
    f.text("8BPS");
    f.u16(p.version);
    f.u32(0), f.u16(0);
    f.u16(p.channels);
    f.u32(p.height), f.u32(p.width);
    f.u16(p.depth), f.u16(p.mode);
    f.u32(uint32_t(p.colour_data.size()));
    f.bytes(p.colour_data);
    f.u32(0);  // image resources
    if (p.has_layer_section) {
        Be section;
        // Without layers the block is left empty, unless a count is given: then that count is
        // written with no records behind it.
        const std::vector<uint8_t> info = p.layers.empty() && !p.count ? std::vector<uint8_t>{} : layer_info(p);
        if (p.layers_in_lr16) {
            // The regular layer information is declared empty here, so a reader has to go on to
            // the tagged block to find the layers.
            section.u32(0);
            section.u32(0);  // global mask
            section.text("8BIMLr16");
            section.u32(uint32_t(info.size()));
            section.bytes(info);
        } else {
            section.u32(uint32_t(info.size()));
            section.bytes(info);
            section.u32(0);
        }
        f.u32(uint32_t(section.b.size()));
        f.bytes(section.b);
    } else {
        f.u32(0);
    }
    f.bytes(p.merged);
    return f.b;
}

// A 1 × 1 picture with one zlib-packed layer reaching `above` one-byte rows above the canvas
// (all zero) and ending with one row of value `last` on it: a small file with very many rows.
inline CraftPsd zip_layer_far_above(uint32_t above, uint8_t last) {
    z_stream z{};
    deflateInit(&z, 9);
    // packed opens with the two-byte compression field, high byte first, and the zlib stream is
    // appended to it.
    std::vector<uint8_t> zeros(uint32_t(1) << 20), packed{0, uint8_t(Packing::Zip)}, out(1 << 16);
    const auto feed = [&](uint8_t* in, size_t n, int flush) {
        z.next_in = in;
        z.avail_in = uInt(n);
        // A completely filled output buffer may mean that more is waiting, so deflate is called
        // again until it leaves space.
        do {
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            deflate(&z, flush);
            packed.insert(packed.end(), out.data(), out.data() + (out.size() - z.avail_out));
        } while (z.avail_out == 0);
    };
    // Feeds the zeros in pieces of up to 1 MiB, so memory use does not grow with above: 2500000
    // rows take two full pieces and one of 402848.
    for (uint32_t done = 0; done < above;) {
        const uint32_t n = std::min<uint32_t>(above - done, uint32_t(zeros.size()));
        feed(zeros.data(), n, Z_NO_FLUSH);
        done += n;
    }
    // The last byte must go in with Z_FINISH, which ends the stream; feeding more afterwards is
    // not allowed.
    feed(&last, 1, Z_FINISH);
    deflateEnd(&z);

    CraftPsd p;
    p.width = 1, p.height = 1;
    CraftLayer tall;
    // From -above to 1 makes above + 1 rows of one column, exactly the number of bytes compressed.
    // above must fit in an int32_t.
    tall.top = -int32_t(above), tall.bottom = 1, tall.right = 1;
    tall.channels = {CraftChannel{0, packed, std::nullopt}};
    p.layers = {tall};
    return p;
}

}  // namespace bw::test
