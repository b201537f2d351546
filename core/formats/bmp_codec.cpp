/*
 * Converts between device-independent bitmaps and RGBA8 pixels. For a file, decode_bmp strips the
 * 14-byte file header and rebases the row offset, so everything below it counts from the info
 * header. read_header checks the fields and normalises them into a Header; decode_dib_impl then
 * loads the palette, checks the declared sizes against the data and the memory, and expands the
 * rows itself or through decode_rle. The pixel loops rely on those earlier checks and test no
 * bounds of their own for uncompressed rows. Encoding goes the other way with one fixed layout.
 */
#include "core/formats/bmp_codec.h"

#include <bit>
#include <cstring>
#include <string>

namespace bw {
namespace {

constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3, kAlphaBitfields = 6;

// Little-endian on any host. Neither u16 nor u32 tests its range, so the caller must have checked
// that the bytes exist.
uint16_t u16(std::span<const uint8_t> b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }
uint32_t u32(std::span<const uint8_t> b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

Error bmp_error(const char* what) { return fail(std::string("BMP inválido: ") + what); }

// One channel of a bit-field pixel, scaled to 0..255.
struct Field {
    // `shift` is the lowest set bit of the mask and `max` the largest value the channel can hold;
    // mask 0x07E0 gives shift 5 and max 63.
    uint32_t mask = 0;
    int shift = 0;
    uint64_t max = 0;

    explicit Field(uint32_t m = 0) : mask(m) {
        if (!m) return;
        shift = std::countr_zero(m);
        // Computed in 64 bits because a mask covering all 32 bits needs a shift by 32.
        max = (uint64_t(1) << std::bit_width(m >> shift)) - 1;
    }
    uint8_t get(uint32_t v, uint8_t absent) const {
        // A zero mask leaves `max` at 0, so this return also keeps the division below from
        // dividing by zero.
        if (!mask) return absent;
        const uint64_t x = (v & mask) >> shift;
        // Adding half of `max` rounds to the nearest value: 16 of 31 becomes (4080 + 15) / 31 =
        // 132, and 31 of 31 becomes 255.
        return uint8_t((x * 255 + max / 2) / max);
    }
};

// The header in normalised form: once read_header succeeds, width and height lie within the
// picture limits, the height is positive whatever the row order, and `colours` is 0 above 8 bits
// per pixel.
struct Header {
    int64_t width = 0, height = 0;  // height: colour rows only
    bool top_down = false;
    uint32_t bpp = 0, compression = kRgb;
    uint32_t header_size = 0;
    size_t table_at = 0;   // palette start (after any bit-field masks)
    size_t entry_size = 4; // 3 in core headers
    uint32_t colours = 0;  // palette entries
    Field r, g, b, a;
    bool has_alpha_mask = false;
};

Result<Header> read_header(std::span<const uint8_t> d, bool icon) {
    Header h;
    if (d.size() < 4) return bmp_error("cabeçalho incompleto");
    h.header_size = u32(d, 0);
    if (h.header_size > d.size()) return bmp_error("cabeçalho incompleto");
    // The 12-byte core header has unsigned 16-bit sizes and neither a compression nor a colour
    // count, so the defaults stand: uncompressed, with a full palette.
    if (h.header_size == 12) {
        h.width = u16(d, 4);
        h.height = u16(d, 6);
        h.bpp = u16(d, 10);
        h.entry_size = 3;
    } else if (h.header_size >= 40) {
        h.width = int32_t(u32(d, 4));
        h.height = int32_t(u32(d, 8));
        h.bpp = u16(d, 14);
        h.compression = u32(d, 16);
        h.colours = u32(d, 32);
        // OS/2 2.x headers reuse 3 and 4 for Huffman and RLE24.
        if (h.header_size == 64 && (h.compression == 3 || h.compression == 4)) return bmp_error("compressão não suportada");
    } else {
        return bmp_error("cabeçalho de tamanho desconhecido");
    }
    // A negative height marks rows stored top to bottom. The field is 64 bits wide, so even the
    // lowest 32-bit value can be negated.
    if (h.height < 0) {
        h.top_down = true;
        h.height = -h.height;
    }
    // Halved after the sign is gone and before the size check: a stored 64 means 32 colour rows
    // and 32 mask rows.
    if (icon) h.height /= 2;
    // A negative width is passed as 0 and refused, where a direct cast would make it huge. After
    // this check both sides fit in 32 bits.
    if (auto s = check_picture_size(uint64_t(h.width > 0 ? h.width : 0), uint64_t(h.height)); !s)
        return std::move(s).take_error();

    const uint32_t c = h.compression, bpp = h.bpp;
    const bool ok = (c == kRgb && (bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32)) ||
                    (c == kRle8 && bpp == 8) || (c == kRle4 && bpp == 4) ||
                    ((c == kBitfields || c == kAlphaBitfields) && (bpp == 16 || bpp == 32));
    if (!ok) return bmp_error("compressão ou profundidade não suportada");
    // decode_rle places its rows bottom-up without looking at `top_down`.
    if ((c == kRle8 || c == kRle4) && h.top_down) return bmp_error("RLE de cima para baixo");

    h.table_at = h.header_size;
    if (c == kBitfields || c == kAlphaBitfields) {
        // Masks sit at byte 40: inside the longer headers, right after the 40-byte one.
        const bool reads_alpha = c == kAlphaBitfields || h.header_size >= 56;
        const size_t masks_end = reads_alpha ? 56 : 52;
        if (masks_end > d.size()) return bmp_error("máscaras incompletas");
        // Masks that reach past the header push the palette back: a 40-byte header with three
        // masks puts it at 52, with four at 56, while a 108-byte header holds them itself and
        // keeps 108.
        if (h.header_size < masks_end) h.table_at = masks_end;
        h.r = Field(u32(d, 40));
        h.g = Field(u32(d, 44));
        h.b = Field(u32(d, 48));
        if (reads_alpha) {
            h.a = Field(u32(d, 52));
            h.has_alpha_mask = h.a.mask != 0;
        }
    } else if (bpp == 16) {
        // Without masks, 16-bit pixels are 5-5-5 with the top bit unused.
        h.r = Field(0x7C00);
        h.g = Field(0x03E0);
        h.b = Field(0x001F);
    }
    if (bpp <= 8) {
        const uint32_t full = 1u << bpp;
        // Zero means a full palette, and a count above what the depth can index is cut to it: at 4
        // bits both 0 and 300 become 16.
        h.colours = (h.colours == 0 || h.colours > full) ? full : h.colours;
    } else {
        h.colours = 0;
    }
    return h;
}

void set_pixel(PixelBuffer& px, int64_t x, int64_t y, const uint8_t* bgr) {
    // Runs and jumps in an RLE stream may leave the picture; such pixels are dropped here while
    // the caller's position keeps advancing.
    if (x < 0 || y < 0 || x >= int64_t(px.width) || y >= int64_t(px.height)) return;
    uint8_t* p = px.pixel(uint32_t(x), uint32_t(y));
    p[0] = bgr[2];
    p[1] = bgr[1];
    p[2] = bgr[0];
    p[3] = 255;
}

// RLE rows run bottom-up; pixels the stream skips stay transparent.
void decode_rle(std::span<const uint8_t> d, size_t pos, const Header& h, const std::vector<uint8_t>& palette,
                PixelBuffer& px) {
    const bool four = h.compression == kRle4;
    auto colour = [&](uint32_t i) -> const uint8_t* {
        static constexpr uint8_t kBlack[3] = {0, 0, 0};
        // An index past the palette draws black, which keeps the lookup inside the vector.
        return i < h.colours ? &palette[i * 3] : kBlack;
    };
    int64_t x = 0, row = 0;
    const int64_t H = h.height;
    // A stream that ends early is no error: what has been drawn so far is kept.
    while (pos + 1 < d.size() && row < H) {
        const uint32_t n = d[pos], c = d[pos + 1];
        pos += 2;
        if (n > 0) {
            for (uint32_t i = 0; i < n; ++i, ++x) {
                // An encoded RLE4 run alternates two indices, high half first: n = 5 with c = 0x12
                // draws 1, 2, 1, 2, 1.
                const uint32_t idx = four ? ((i & 1) ? (c & 15) : (c >> 4)) : c;
                set_pixel(px, x, H - 1 - row, colour(idx));
            }
        } else if (c == 0) {
            x = 0;
            ++row;
        } else if (c == 1) {
            return;
        } else if (c == 2) {
            if (pos + 1 >= d.size()) return;
            // The move goes right and, as rows run bottom-up, up the picture. The pixels in
            // between are not touched.
            x += d[pos];
            row += d[pos + 1];
            pos += 2;
        } else {
            // Five RLE4 indices take 3 bytes, and the padding below then moves `pos` by 4.
            const size_t bytes = four ? (c + 1) / 2 : c;
            if (pos + bytes > d.size()) return;
            for (uint32_t i = 0; i < c; ++i, ++x) {
                const uint32_t idx = four ? ((i & 1) ? (d[pos + i / 2] & 15) : (d[pos + i / 2] >> 4)) : d[pos + i];
                set_pixel(px, x, H - 1 - row, colour(idx));
            }
            pos += bytes + (bytes & 1);  // absolute runs are padded to 16 bits
        }
    }
}

Result<DecodedPicture> decode_dib_impl(std::span<const uint8_t> d, std::optional<uint64_t> pixels_at, bool icon) {
    auto hr = read_header(d, icon);
    if (!hr) return std::move(hr).take_error();
    const Header& h = *hr;
    const uint32_t w = uint32_t(h.width), H = uint32_t(h.height);

    // Palette as B, G, R triples; entries the file cuts short stay black.
    std::vector<uint8_t> palette(size_t(h.colours) * 3, 0);
    for (uint32_t i = 0; i < h.colours; ++i) {
        const uint64_t at = h.table_at + uint64_t(i) * h.entry_size;
        // Three bytes are read also from four-byte entries, whose last byte is ignored.
        if (at + 3 > d.size()) break;
        std::memcpy(&palette[i * 3], &d[at], 3);
    }
    // An offset from the file header wins; otherwise the rows start where the palette ends.
    const uint64_t rows_at = pixels_at ? *pixels_at : h.table_at + uint64_t(h.colours) * h.entry_size;
    if (rows_at > d.size()) return bmp_error("dados ausentes");

    const bool rle = h.compression == kRle8 || h.compression == kRle4;
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, rounded up to 16 bytes.
    const uint64_t stride = (uint64_t(w) * h.bpp + 31) / 32 * 4;
    // Uncompressed rows must all be in the file: a small file declaring a huge picture is
    // refused before the picture's memory is taken.
    if (!rle && stride * H > d.size() - rows_at) return bmp_error("dados incompletos");
    // For RLE the file's length says nothing about the picture's size, so this check is what
    // bounds the allocation there.
    if (auto s = check_pixel_memory(w, H); !s) return std::move(s).take_error();

    DecodedPicture out;
    out.pixels = PixelBuffer(w, H);
    PixelBuffer& px = out.pixels;
    if (rle) {
        decode_rle(d, size_t(rows_at), h, palette, px);
        return out;
    }
    bool any_alpha = false;
    for (uint32_t r = 0; r < H; ++r) {
        const uint8_t* src = d.data() + rows_at + stride * r;
        // The output runs top to bottom, so bottom-up rows are written from the last one back.
        uint8_t* dst = px.pixel(0, h.top_down ? r : H - 1 - r);
        for (uint32_t x = 0; x < w; ++x, dst += 4) {
            switch (h.bpp) {
                case 1: case 4: case 8: {
                    const uint32_t bit = x * h.bpp;
                    // The leftmost pixel sits in the highest bits: at 4 bits, x = 3 gives bit 12,
                    // so byte 1 is shifted by 0 and its low half is taken.
                    const uint32_t idx = (src[bit / 8] >> (8 - h.bpp - bit % 8)) & ((1u << h.bpp) - 1);
                    if (idx < h.colours) {
                        dst[0] = palette[idx * 3 + 2];
                        dst[1] = palette[idx * 3 + 1];
                        dst[2] = palette[idx * 3];
                    }
                    dst[3] = 255;
                    break;
                }
                case 24:
                    dst[0] = src[x * 3 + 2];
                    dst[1] = src[x * 3 + 1];
                    dst[2] = src[x * 3];
                    dst[3] = 255;
                    break;
                case 32:
                    if (h.compression == kRgb) {
                        dst[0] = src[x * 4 + 2];
                        dst[1] = src[x * 4 + 1];
                        dst[2] = src[x * 4];
                        dst[3] = src[x * 4 + 3];
                        // One non-zero byte anywhere makes the fourth byte count as alpha for the
                        // whole picture, so this can be settled only after the last row.
                        any_alpha |= dst[3] != 0;
                        break;
                    }
                    [[fallthrough]];
                default: {  // 16 bits, or 32 with bit fields
                    const uint32_t v = h.bpp == 16 ? u16(d, size_t(rows_at + stride * r + x * 2))
                                                   : u32(d, size_t(rows_at + stride * r + x * 4));
                    dst[0] = h.r.get(v, 0);
                    dst[1] = h.g.get(v, 0);
                    dst[2] = h.b.get(v, 0);
                    // Without an alpha mask, every pixel is opaque.
                    dst[3] = h.a.get(v, 255);
                }
            }
        }
    }
    // Plain 32-bit rows often leave the fourth byte at 0: then it is padding, not alpha.
    const bool plain32 = h.bpp == 32 && h.compression == kRgb;
    const bool has_alpha = (plain32 && any_alpha) || h.has_alpha_mask;
    if (plain32 && !any_alpha)
        for (size_t i = 0, n = px.pixel_count(); i < n; ++i) px.data[i * 4 + 3] = 255;

    if (icon && !has_alpha) {
        // The 1-bit mask after the colour rows: a set bit is a transparent pixel.
        const uint64_t mask_stride = (uint64_t(w) + 31) / 32 * 4;
        const uint64_t mask_at = rows_at + stride * H;
        // A mask that is not wholly in the data is ignored, and the picture stays opaque. The
        // offset is compared first so that the subtraction can't wrap.
        if (mask_at <= d.size() && mask_stride * H <= d.size() - mask_at) {
            for (uint32_t r = 0; r < H; ++r) {
                const uint8_t* m = d.data() + mask_at + mask_stride * r;
                // The mask's rows are placed bottom-up, and its highest bit is the leftmost pixel.
                // A transparent pixel loses its colour as well.
                uint8_t* dst = px.pixel(0, H - 1 - r);
                for (uint32_t x = 0; x < w; ++x)
                    if (m[x / 8] & (0x80 >> (x % 8))) std::memset(dst + x * 4, 0, 4);
            }
        }
    }
    return out;
}

void put16(std::vector<uint8_t>& o, size_t at, uint16_t v) {
    o[at] = uint8_t(v);
    o[at + 1] = uint8_t(v >> 8);
}
void put32(std::vector<uint8_t>& o, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) o[at + i] = uint8_t(v >> (8 * i));
}

Result<std::vector<uint8_t>> encode(const PixelBuffer& img) {
    if (img.empty() || !img.valid()) return fail("imagem vazia");
    constexpr size_t kHeaders = 14 + 108;
    const uint64_t total = kHeaders + uint64_t(img.pixel_count()) * 4;
    // The total goes into a 32-bit field and the sides into signed ones, so they are checked
    // before being narrowed. A positive height also keeps the bottom-up meaning.
    if (total > UINT32_MAX || img.width > INT32_MAX || img.height > INT32_MAX)
        return fail("imagem grande demais para BMP");
    std::vector<uint8_t> o(size_t(total), 0);
    o[0] = 'B';
    o[1] = 'M';
    put32(o, 2, uint32_t(total));
    // The rows start at 122, right after both headers, since no palette is written.
    put32(o, 10, kHeaders);
    put32(o, 14, 108);  // version-4 info header
    put32(o, 18, img.width);
    put32(o, 22, img.height);  // positive: bottom-up rows
    put16(o, 26, 1);
    put16(o, 28, 32);
    put32(o, 30, kBitfields);
    put32(o, 34, uint32_t(total - kHeaders));
    put32(o, 38, 3780);  // 96 pixels per inch
    put32(o, 42, 3780);
    // Red, green, blue and alpha masks, 40 bytes into the info header where read_header looks for
    // them. Stored little-endian, they give the byte order B, G, R, A written below.
    put32(o, 54, 0x00FF0000);
    put32(o, 58, 0x0000FF00);
    put32(o, 62, 0x000000FF);
    put32(o, 66, 0xFF000000);
    put32(o, 70, 0x73524742);  // colour space "sRGB"
    uint8_t* dst = o.data() + kHeaders;
    for (uint32_t r = 0; r < img.height; ++r) {
        // Source rows are taken from the bottom up. Four bytes per pixel already end on a 4-byte
        // boundary, so no padding is needed.
        const uint8_t* src = img.pixel(0, img.height - 1 - r);
        for (uint32_t x = 0; x < img.width; ++x, src += 4, dst += 4) {
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
            dst[3] = src[3];
        }
    }
    return o;
}

}  // namespace

Result<DecodedPicture> decode_dib(std::span<const uint8_t> dib, std::optional<uint64_t> pixels_at, bool icon) {
    return catch_out_of_memory([&] { return decode_dib_impl(dib, pixels_at, icon); });
}

Result<DecodedPicture> decode_bmp(std::span<const uint8_t> bytes) {
    // 18 bytes are the 14-byte file header plus the size field that opens the info header.
    if (bytes.size() < 18 || bytes[0] != 'B' || bytes[1] != 'M') return bmp_error("cabeçalho incompleto");
    const uint32_t off = u32(bytes, 10);
    if (off < 14) return bmp_error("posição dos dados inválida");
    // The file counts the row offset from its own start: 122 there is 108 from the info header.
    return decode_dib(bytes.subspan(14), uint64_t(off) - 14, false);
}

Result<std::vector<uint8_t>> encode_bmp(const PixelBuffer& rgba) {
    return catch_out_of_memory([&] { return encode(rgba); });
}

}  // namespace bw
