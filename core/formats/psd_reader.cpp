#include "core/formats/psd_reader.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "core/base/utf8.h"
#include "core/base/utf8_lossy.h"
#include "core/formats/decoded_picture.h"
#include "core/formats/psd_channel_rows.h"

namespace bw {
namespace {

constexpr const char* kBadLayer = "PSD inválido: registro de camada danificado";
// The format's own limit on channels, for the image and for each layer.
constexpr uint16_t kMaxChannels = 56;

// Big-endian reads inside [p, end); a read past the end yields 0 and marks the cursor.
struct Cursor {
    std::span<const uint8_t> b;
    size_t p = 0, end = 0;
    bool overrun = false;

    bool has(uint64_t n) const { return p <= end && end - p >= n; }
    size_t left() const { return p <= end ? end - p : 0; }
    bool skip(uint64_t n) {
        if (!has(n)) return overrun = true, false;
        p += size_t(n);
        return true;
    }
    uint32_t be(int n) {
        if (!has(size_t(n))) {
            overrun = true;
            p = end;
            return 0;
        }
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) v = v << 8 | b[p++];
        return v;
    }
    uint8_t u8() { return uint8_t(be(1)); }
    uint16_t u16() { return uint16_t(be(2)); }
    uint32_t u32() { return be(4); }
    int32_t i32() { return int32_t(be(4)); }
    bool tag(const char* t) {
        if (!has(4)) return overrun = true, false;
        const bool same = std::memcmp(b.data() + p, t, 4) == 0;
        return same;
    }
    // A block introduced by a 32-bit length: its contents as a cursor of their own, and this
    // one moved past it.
    Cursor block() {
        const uint32_t n = u32();
        Cursor c{b, p, p, overrun};
        if (!overrun && skip(n)) c.end = p;
        else c.overrun = true;
        return c;
    }
};

uint8_t colour_channel_count(PsdColourMode m) {
    switch (m) {
        case PsdColourMode::Rgb: return 3;
        case PsdColourMode::Cmyk: return 4;
        default: return 1;
    }
}

// Pascal names are UTF-8 from some writers and a single-byte code page from others; bytes
// that are not UTF-8 are read as Latin-1.
std::string pascal_text(std::string_view bytes) {
    if (utf8_lossy(bytes) == bytes) return std::string(bytes);
    std::string out;
    for (unsigned char c : bytes) append_utf8(out, c);
    return out;
}

std::string utf16_text(Cursor& c, uint32_t units) {
    std::string out;
    for (uint32_t i = 0; i < units; ++i) {
        char32_t u = c.u16();
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units) {
            const size_t back = c.p;
            const char32_t lo = c.u16();
            if (lo >= 0xDC00 && lo < 0xE000) {
                u = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
                ++i;
            } else {
                c.p = back;
            }
        }
        append_utf8(out, u);  // an unpaired surrogate becomes U+FFFD
    }
    return out;
}

void trim_nuls(std::string& s) {
    while (!s.empty() && s.back() == '\0') s.pop_back();
}

// Group markers of the section divider setting: open and closed group starts, and the
// hidden record that ends a group. They carry no pixels of their own.
bool is_group_marker(uint32_t type) { return type >= 1 && type <= 3; }

// One layer record with the data lengths of its channels; `marker` tells whether it only
// opens or closes a group.
Result<PsdLayerRecord> parse_record(Cursor& c, std::vector<uint32_t>& lengths, bool& marker) {
    PsdLayerRecord r;
    r.top = c.i32(), r.left = c.i32(), r.bottom = c.i32(), r.right = c.i32();
    if (int64_t(r.bottom) < r.top || int64_t(r.right) < r.left) return fail(kBadLayer);
    const uint16_t n = c.u16();
    if (n > kMaxChannels) return fail(kBadLayer);
    lengths.clear();
    for (uint16_t i = 0; i < n && !c.overrun; ++i) {
        PsdChannel ch;
        ch.id = int16_t(c.u16());
        lengths.push_back(c.u32());
        r.channels.push_back(ch);
    }
    if (c.overrun) return fail(kPsdTruncated);
    if (!c.tag("8BIM")) return fail(c.overrun ? kPsdTruncated : kBadLayer);
    c.skip(8);  // signature and blend mode
    r.opacity = c.u8();
    c.u8();  // clipping
    r.flags = c.u8();
    c.u8();  // filler
    Cursor extra = c.block();
    if (c.overrun) return fail(kPsdTruncated);
    Cursor mask = extra.block();
    Cursor ranges = extra.block();
    (void)mask, (void)ranges;
    std::string pascal;
    if (!extra.overrun && extra.has(1)) {
        const uint8_t len = extra.u8();
        if (extra.has(len)) pascal.assign(reinterpret_cast<const char*>(extra.b.data() + extra.p), len);
        // The length byte and the name are padded together to a multiple of 4.
        extra.p = std::min(extra.end, extra.p + size_t((1 + len + 3) / 4 * 4 - 1));
    }
    r.name = pascal_text(pascal);
    marker = false;
    // Additional settings; a damaged one ends the list, as everything it could hold is
    // optional here.
    while (!extra.overrun && extra.has(12) && (extra.tag("8BIM") || extra.tag("8B64"))) {
        extra.skip(4);
        const bool is_luni = extra.tag("luni"), is_divider = extra.tag("lsct") || extra.tag("lsdk");
        extra.skip(4);
        Cursor data = extra.block();
        if (data.overrun) break;
        if (is_luni && data.has(4)) {
            const uint32_t units = data.u32();
            if (data.has(uint64_t(units) * 2)) r.name = utf16_text(data, units);
        } else if (is_divider && data.has(4)) {
            marker = is_group_marker(data.u32());
        }
    }
    trim_nuls(r.name);
    return r;
}

// The layer info block: the count, the records, then every record's channel data in order.
// Gives the number of records, group markers included.
Result<uint32_t> parse_layer_info(Cursor c, PsdFile& out) {
    if (!c.has(2)) return 0u;
    const int16_t count = int16_t(c.u16());
    out.merged_alpha = count < 0;
    const uint32_t n = uint32_t(count < 0 ? -int32_t(count) : count);
    // Each record takes at least 34 bytes beside its channels; a count the block cannot
    // hold is refused before anything is reserved for it.
    if (uint64_t(n) * 34 > c.left()) return fail(kPsdTruncated);
    std::vector<PsdLayerRecord> records;
    std::vector<std::vector<uint32_t>> lengths(n);
    std::vector<bool> markers;
    records.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        bool marker = false;
        Result<PsdLayerRecord> r = parse_record(c, lengths[i], marker);
        if (!r) return std::move(r).take_error();
        records.push_back(std::move(*r));
        markers.push_back(marker);
    }
    // The channel data of every record follows the last record, in record order.
    for (size_t i = 0; i < records.size(); ++i)
        for (size_t k = 0; k < records[i].channels.size(); ++k) {
            const uint32_t len = lengths[i][k];
            if (!c.has(len)) return fail(kPsdTruncated);
            records[i].channels[k].data = c.b.subspan(c.p, len);
            c.p += len;
        }
    for (size_t i = 0; i < records.size(); ++i)
        if (!markers[i]) out.layers.push_back(std::move(records[i]));
    return n;
}

Status parse_layer_section(Cursor section, PsdFile& out) {
    if (section.end == section.p) return {};
    Cursor info = section.block();
    if (section.overrun) return fail(kPsdTruncated);
    Result<uint32_t> records = parse_layer_info(info, out);
    if (!records) return std::move(records).take_error();
    bool have_records = *records > 0;
    Cursor global_mask = section.block();
    (void)global_mask;
    // 16-bit files may keep their layers in a setting after the global mask instead.
    while (!section.overrun && section.has(12) && (section.tag("8BIM") || section.tag("8B64"))) {
        section.skip(4);
        const bool layers = section.tag("Lr16") || section.tag("Lr32") || section.tag("Layr");
        section.skip(4);
        Cursor data = section.block();
        if (data.overrun) break;
        if (layers && !have_records) {
            records = parse_layer_info(data, out);
            if (!records) return std::move(records).take_error();
            have_records = *records > 0;
        }
    }
    return {};
}

}  // namespace

Result<PsdSize> check_psd_header(std::span<const uint8_t> bytes) {
    if (bytes.size() < 26 || std::memcmp(bytes.data(), "8BPS", 4) != 0) return fail("não é um arquivo PSD");
    Cursor c{bytes, 14, bytes.size()};
    const uint64_t h = c.u32(), w = c.u32();
    if (w == 0 || h == 0 || w > kPictureMaxSide || h > kPictureMaxSide || w * h > kPictureMaxArea)
        return fail("PSD grande demais (" + std::to_string(w) + " × " + std::to_string(h) +
                    "); o limite é 16384 px por lado");
    return PsdSize{uint32_t(w), uint32_t(h)};
}

Result<PsdFile> parse_psd(std::span<const uint8_t> bytes) {
    Result<PsdSize> size = check_psd_header(bytes);
    if (!size) return std::move(size).take_error();
    PsdFile f;
    f.bytes = bytes;
    f.width = size->width;
    f.height = size->height;
    Cursor c{bytes, 4, bytes.size()};
    const uint16_t version = c.u16();
    if (version == 2) return fail("PSD em formato grande (PSB) não é suportado");
    if (version != 1) return fail("PSD inválido: versão " + std::to_string(version));
    c.skip(6);
    f.channels = c.u16();
    c.skip(8);
    f.depth = c.u16();
    const uint16_t mode = c.u16();
    switch (mode) {
        case 0: case 1: case 2: case 3: case 4: case 8:
            f.mode = PsdColourMode(mode);
            break;
        default:
            return fail("modo de cor do PSD não suportado (" + std::to_string(mode) + ")");
    }
    if (f.depth != 1 && f.depth != 8 && f.depth != 16)
        return fail("profundidade de cor do PSD não suportada (" + std::to_string(f.depth) + " bits)");
    if ((f.depth == 1) != (f.mode == PsdColourMode::Bitmap))
        return fail("PSD inválido: profundidade " + std::to_string(f.depth) + " no modo " + std::to_string(mode));
    if (f.channels < colour_channel_count(f.mode) || f.channels > kMaxChannels)
        return fail("PSD inválido: número de canais (" + std::to_string(f.channels) + ")");

    Cursor colour = c.block();
    if (c.overrun) return fail(kPsdTruncated);
    if (f.mode == PsdColourMode::Indexed) {
        if (!colour.has(768)) return fail("PSD inválido: paleta incompleta");
        std::memcpy(f.palette.data(), bytes.data() + colour.p, 768);
    }
    Cursor resources = c.block();
    (void)resources;
    Cursor section = c.block();
    if (c.overrun) return fail(kPsdTruncated);
    if (Status s = parse_layer_section(section, f); !s) return std::move(s).take_error();
    f.merged_offset = c.p;
    return f;
}

namespace {

// Samples [first, first + n) of a row as 8-bit values: 16-bit samples rounded, 1-bit
// samples of bitmap mode as black (1) or white (0). Eight-bit rows are used in place.
const uint8_t* samples8(const uint8_t* row, uint64_t first, size_t n, uint16_t depth, uint8_t* tmp) {
    if (depth == 8) return row + first;
    if (depth == 16) {
        const uint8_t* s = row + first * 2;
        for (size_t i = 0; i < n; ++i) tmp[i] = uint8_t(((uint32_t(s[2 * i]) << 8 | s[2 * i + 1]) * 255u + 32767u) / 65535u);
        return tmp;
    }
    for (size_t i = 0; i < n; ++i) {
        const uint64_t k = first + i;
        tmp[i] = (row[k >> 3] >> (7 - (k & 7))) & 1 ? 0 : 255;
    }
    return tmp;
}

// Rows of constant samples for the channels a layer does not have (a row is at most one
// canvas side long).
const uint8_t* constant_row(uint8_t v) {
    static const std::array<uint8_t, kPictureMaxSide> zeros{}, full = [] {
        std::array<uint8_t, kPictureMaxSide> a;
        a.fill(255);
        return a;
    }();
    return v ? full.data() : zeros.data();
}

// Writes n pixels from per-channel samples (nullptr: a channel the layer does not have).
void assemble(const PsdFile& f, const uint8_t* const* s, const uint8_t* alpha, size_t n, uint8_t* dst) {
    const uint8_t* c0 = s[0] ? s[0] : constant_row(0);
    const uint8_t* a = alpha ? alpha : constant_row(255);
    switch (f.mode) {
        case PsdColourMode::Rgb: {
            const uint8_t* c1 = s[1] ? s[1] : constant_row(0);
            const uint8_t* c2 = s[2] ? s[2] : constant_row(0);
            for (size_t i = 0; i < n; ++i, dst += 4) dst[0] = c0[i], dst[1] = c1[i], dst[2] = c2[i], dst[3] = a[i];
            return;
        }
        case PsdColourMode::Cmyk: {
            // Stored inverted (255 is no ink), so each colour is its own value times black's.
            const uint8_t* c[3] = {c0, s[1] ? s[1] : constant_row(0), s[2] ? s[2] : constant_row(0)};
            const uint8_t* k = s[3] ? s[3] : constant_row(0);
            for (size_t i = 0; i < n; ++i, dst += 4) {
                for (int ch = 0; ch < 3; ++ch) dst[ch] = uint8_t((uint32_t(c[ch][i]) * k[i] + 127u) / 255u);
                dst[3] = a[i];
            }
            return;
        }
        case PsdColourMode::Indexed:
            for (size_t i = 0; i < n; ++i, dst += 4) {
                const uint8_t v = c0[i];
                dst[0] = f.palette[v], dst[1] = f.palette[256 + v], dst[2] = f.palette[512 + v], dst[3] = a[i];
            }
            return;
        default:
            for (size_t i = 0; i < n; ++i, dst += 4) dst[0] = dst[1] = dst[2] = c0[i], dst[3] = a[i];
            return;
    }
}

uint64_t row_bytes_of(uint64_t cols, uint16_t depth) { return depth == 1 ? (cols + 7) / 8 : cols * (depth / 8); }

// The plane of a layer channel: its compression field, then the RLE count table (one
// 16-bit count per row) or the data itself.
Result<PsdChannelRows> layer_channel_rows(std::span<const uint8_t> data, uint32_t rows, uint64_t cols, uint16_t depth) {
    PsdPlane p;
    p.compression = PsdCompression(uint16_t(data[0] << 8 | data[1]));
    std::span<const uint8_t> rest = data.subspan(2);
    if (p.compression == PsdCompression::Rle) {
        const size_t table = size_t(std::min<uint64_t>(uint64_t(rows) * 2, rest.size()));
        p.counts = rest.first(table);
        rest = rest.subspan(table);
    }
    p.data = rest;
    p.rows = rows;
    p.row_bytes = row_bytes_of(cols, depth);
    p.sample_bytes = uint8_t(depth == 16 ? 2 : 1);
    return PsdChannelRows::open(p);
}

// Rows decoded between two hand-backs of the file's pages.
constexpr int64_t kRowsPerRelease = 256;

// Hands the file's pages behind each plane's cursor back as decoding goes, so that a mapped
// file's layers are not all in memory beside the canvases they become (layers decode side by
// side, each on its own thread).
struct PlaneRelease {
    const PsdFile& f;
    std::vector<std::optional<PsdChannelRows>>& readers;
    std::vector<size_t> done;
    PlaneRelease(const PsdFile& file, std::vector<std::optional<PsdChannelRows>>& r)
        : f(file), readers(r), done(r.size(), 0) {}
    void step() {
        if (!f.release) return;
        for (size_t c = 0; c < readers.size(); ++c) {
            if (!readers[c]) continue;
            const size_t used = readers[c]->consumed();
            if (used > done[c]) f.release(readers[c]->data().subspan(done[c], used - done[c]));
            done[c] = used;
        }
    }
};

}  // namespace

Result<PixelBuffer> psd_layer_pixels(const PsdFile& f, const PsdLayerRecord& layer) {
    return catch_out_of_memory([&]() -> Result<PixelBuffer> {
        const int64_t x0 = std::max<int64_t>(layer.left, 0), x1 = std::min<int64_t>(layer.right, f.width);
        const int64_t y0 = std::max<int64_t>(layer.top, 0), y1 = std::min<int64_t>(layer.bottom, f.height);
        if (x1 <= x0 || y1 <= y0) return PixelBuffer(f.width, f.height);
        const uint32_t rows = uint32_t(int64_t(layer.bottom) - layer.top);
        const uint64_t cols = uint64_t(int64_t(layer.right) - layer.left);
        const size_t n = size_t(x1 - x0);
        const uint64_t first = uint64_t(x0 - layer.left);

        // Colour channels 0..k-1, then transparency; the first of each id counts.
        const int ncolour = colour_channel_count(f.mode);
        std::vector<std::optional<PsdChannelRows>> readers(size_t(ncolour) + 1);
        for (const PsdChannel& ch : layer.channels) {
            // Masks (-2, -3) and spot colours (ids past the colour channels) are not used.
            if (ch.id != -1 && (ch.id < 0 || ch.id >= ncolour)) continue;
            const int slot = ch.id == -1 ? ncolour : ch.id;
            if (readers[size_t(slot)] || ch.data.size() < 2) continue;
            Result<PsdChannelRows> r = layer_channel_rows(ch.data, rows, cols, f.depth);
            if (!r) return std::move(r).take_error();
            readers[size_t(slot)].emplace(std::move(*r));
        }
        // The canvas is taken only once the planes are known to be in the file.
        PixelBuffer out(f.width, f.height);
        std::vector<std::vector<uint8_t>> tmp(readers.size(), std::vector<uint8_t>(f.depth == 8 ? 0 : n));
        std::vector<const uint8_t*> s(readers.size(), nullptr);
        PlaneRelease released(f, readers);
        for (int64_t y = y0; y < y1; ++y) {
            for (size_t c = 0; c < readers.size(); ++c) {
                if (!readers[c]) continue;
                Result<const uint8_t*> row = readers[c]->row(uint32_t(y - layer.top));
                if (!row) return std::move(row).take_error();
                s[c] = samples8(*row, first, n, f.depth, tmp[c].data());
            }
            assemble(f, s.data(), s[size_t(ncolour)], n, out.pixel(uint32_t(x0), uint32_t(y)));
            if ((y - y0) % kRowsPerRelease == kRowsPerRelease - 1) released.step();
        }
        released.step();
        return out;
    });
}

Result<PixelBuffer> psd_merged_pixels(const PsdFile& f) {
    return catch_out_of_memory([&]() -> Result<PixelBuffer> {
        Cursor c{f.bytes, f.merged_offset, f.bytes.size()};
        const uint16_t compression = c.u16();
        if (c.overrun) return fail("PSD sem dados de imagem");
        const int ncolour = colour_channel_count(f.mode);
        const int used = ncolour + (f.merged_alpha && f.channels > ncolour ? 1 : 0);
        const uint64_t row_bytes = row_bytes_of(f.width, f.depth);
        const uint64_t plane = row_bytes * f.height;
        const std::span<const uint8_t> data = f.bytes.subspan(c.p);
        std::vector<std::optional<PsdChannelRows>> readers(size_t(ncolour) + 1);
        // The RLE count table covers every channel of the image before any data.
        const uint64_t table = uint64_t(f.channels) * f.height * 2;
        uint64_t offset = compression == uint16_t(PsdCompression::Rle) ? table : 0;
        if (offset > data.size()) return fail(kPsdTruncated);
        for (int ch = 0; ch < used; ++ch) {
            PsdPlane p;
            p.compression = PsdCompression(compression);
            p.rows = f.height;
            p.row_bytes = row_bytes;
            if (p.compression == PsdCompression::Raw) {
                const uint64_t at = uint64_t(ch) * plane;
                if (at > data.size()) return fail(kPsdTruncated);
                p.data = data.subspan(size_t(at));
            } else if (p.compression == PsdCompression::Rle) {
                p.counts = data.subspan(size_t(uint64_t(ch) * f.height * 2), size_t(f.height) * 2);
                p.data = data.subspan(size_t(offset));
                for (uint32_t y = 0; y < f.height; ++y) offset += uint32_t(p.counts[2 * y] << 8 | p.counts[2 * y + 1]);
                if (offset > data.size() && ch + 1 < used) return fail(kPsdTruncated);
            } else {
                return fail("PSD inválido: compressão desconhecida");
            }
            Result<PsdChannelRows> r = PsdChannelRows::open(p);
            if (!r) return std::move(r).take_error();
            readers[size_t(ch < ncolour ? ch : ncolour)].emplace(std::move(*r));
        }
        PixelBuffer out(f.width, f.height);
        std::vector<std::vector<uint8_t>> tmp(readers.size(), std::vector<uint8_t>(f.depth == 8 ? 0 : f.width));
        std::vector<const uint8_t*> s(readers.size(), nullptr);
        for (uint32_t y = 0; y < f.height; ++y) {
            for (size_t ch = 0; ch < readers.size(); ++ch) {
                if (!readers[ch]) continue;
                Result<const uint8_t*> row = readers[ch]->row(y);
                if (!row) return std::move(row).take_error();
                s[ch] = samples8(*row, 0, f.width, f.depth, tmp[ch].data());
            }
            assemble(f, s.data(), s[size_t(ncolour)], f.width, out.pixel(0, y));
        }
        return out;
    });
}

}  // namespace bw
