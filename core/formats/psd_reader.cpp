#include "core/formats/psd_reader.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>

#include "core/base/utf8.h"

namespace bw {
namespace {

constexpr uint32_t kMaxPsdSide = 30000;
constexpr uint16_t kMaxChannels = 56;

Error damaged(const char* what) { return fail(std::string("PSD inválido: ") + what); }

// Big-endian reads within the bytes; every read past the end fails the cursor.
class Cursor {
public:
    Cursor(std::span<const uint8_t> bytes, uint64_t pos = 0) : b_(bytes), pos_(pos) {}
    bool ok() const { return ok_; }
    uint64_t pos() const { return pos_; }
    bool has(uint64_t n) const { return ok_ && pos_ <= b_.size() && n <= b_.size() - pos_; }
    void seek(uint64_t p) {
        if (p > b_.size()) ok_ = false;
        pos_ = p;
    }
    void skip(uint64_t n) {
        if (!has(n)) ok_ = false;
        else pos_ += n;
    }
    uint8_t u8() { return has(1) ? b_[pos_++] : fail_zero(); }
    uint16_t u16() {
        if (!has(2)) return fail_zero();
        const uint16_t v = uint16_t(b_[pos_] << 8 | b_[pos_ + 1]);
        pos_ += 2;
        return v;
    }
    uint32_t u32() {
        if (!has(4)) return fail_zero();
        const uint32_t v = uint32_t(b_[pos_]) << 24 | uint32_t(b_[pos_ + 1]) << 16 | uint32_t(b_[pos_ + 2]) << 8 | b_[pos_ + 3];
        pos_ += 4;
        return v;
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    int16_t i16() { return static_cast<int16_t>(u16()); }
    std::span<const uint8_t> take(uint64_t n) {
        if (!has(n)) {
            ok_ = false;
            return {};
        }
        auto s = b_.subspan(pos_, n);
        pos_ += n;
        return s;
    }

private:
    uint8_t fail_zero() {
        ok_ = false;
        return 0;
    }
    std::span<const uint8_t> b_;
    uint64_t pos_;
    bool ok_ = true;
};

std::string latin1_to_utf8(std::span<const uint8_t> s) {
    std::string out;
    for (uint8_t c : s) append_utf8(out, c);
    return out;
}

// The 'luni' block: a count of UTF-16 units, then the units big-endian.
std::optional<std::string> unicode_name(std::span<const uint8_t> block) {
    Cursor c(block);
    const uint32_t n = c.u32();
    if (!c.ok() || n > (block.size() - 4) / 2) return std::nullopt;
    std::u16string units;
    for (uint32_t i = 0; i < n; ++i) units.push_back(char16_t(c.u16()));
    while (!units.empty() && units.back() == 0) units.pop_back();
    std::string out;
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t cp = units[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        append_utf8(out, cp);
    }
    return out;
}

// Decodes `planes` planes of `rows` rows of `width` bytes stored with `compression`, handing
// each row to `row(plane, y, bytes)` in order. `data` starts after the compression field.
using RowSink = std::function<void(uint32_t plane, uint32_t y, const uint8_t* bytes)>;

Status decode_planes(std::span<const uint8_t> data, uint16_t compression, uint32_t planes, uint32_t rows, uint32_t width,
                     const RowSink& row) {
    std::vector<uint8_t> line(width);
    const uint64_t total_rows = uint64_t(planes) * rows;
    switch (compression) {
        case 0: {
            if (uint64_t(width) * total_rows > data.size()) return damaged("dados de imagem curtos");
            for (uint64_t r = 0; r < total_rows; ++r)
                row(uint32_t(r / rows), uint32_t(r % rows), data.data() + r * width);
            return {};
        }
        case 1: {
            Cursor c(data);
            std::vector<uint16_t> counts(total_rows);
            for (auto& n : counts) n = c.u16();
            if (!c.ok()) return damaged("contagens de linhas curtas");
            for (uint64_t r = 0; r < total_rows; ++r) {
                std::span<const uint8_t> packed = c.take(counts[r]);
                if (!c.ok()) return damaged("linha comprimida curta");
                // PackBits: n < 128 copies n + 1 bytes, n > 128 repeats the next byte 257 − n times.
                size_t out = 0, in = 0;
                while (in < packed.size() && out < width) {
                    const uint8_t n = packed[in++];
                    if (n < 128) {
                        const size_t k = std::min<size_t>({size_t(n) + 1, packed.size() - in, width - out});
                        std::memcpy(line.data() + out, packed.data() + in, k);
                        in += size_t(n) + 1;
                        out += k;
                    } else if (n > 128) {
                        if (in >= packed.size()) break;
                        const size_t k = std::min<size_t>(257 - size_t(n), width - out);
                        std::memset(line.data() + out, packed[in++], k);
                        out += k;
                    }
                }
                if (out < width) std::memset(line.data() + out, 0, width - out);
                row(uint32_t(r / rows), uint32_t(r % rows), line.data());
            }
            return {};
        }
        case 2:
        case 3: {
            z_stream z{};
            if (inflateInit(&z) != Z_OK) return damaged("zlib");
            z.next_in = const_cast<Bytef*>(data.data());
            z.avail_in = static_cast<uInt>(std::min<size_t>(data.size(), std::numeric_limits<uInt>::max()));
            Status result;
            for (uint64_t r = 0; r < total_rows && result; ++r) {
                z.next_out = line.data();
                z.avail_out = width;
                while (z.avail_out > 0) {
                    const int e = inflate(&z, Z_NO_FLUSH);
                    if (e == Z_STREAM_END && z.avail_out > 0) {
                        result = damaged("dados zlib curtos");
                        break;
                    }
                    if (e != Z_OK && e != Z_STREAM_END) {
                        result = damaged("dados zlib");
                        break;
                    }
                }
                if (!result) break;
                if (compression == 3)  // each byte was stored as the difference to the one before
                    for (uint32_t x = 1; x < width; ++x) line[x] = uint8_t(line[x] + line[x - 1]);
                row(uint32_t(r / rows), uint32_t(r % rows), line.data());
            }
            inflateEnd(&z);
            return result;
        }
        default:
            return damaged("compressão desconhecida");
    }
}

// Where a channel's bytes go in an RGBA pixel: 0..3, or -1 for none.
int rgba_slot(const PsdFile& psd, int16_t id) {
    if (id == -1) return 3;
    if (psd.mode == 1) return id == 0 ? 0 : -1;  // grey goes to all three, see below
    return id >= 0 && id <= 2 ? id : -1;
}

Result<PsdLayer> parse_record(Cursor& c) {
    PsdLayer l;
    l.top = c.i32(), l.left = c.i32(), l.bottom = c.i32(), l.right = c.i32();
    const uint16_t n = c.u16();
    if (!c.ok() || n > kMaxChannels) return damaged("registro de camada");
    for (uint16_t i = 0; i < n; ++i) {
        PsdChannel ch;
        ch.id = c.i16();
        ch.length = c.u32();
        l.channels.push_back(ch);
    }
    const std::span<const uint8_t> sig = c.take(4);
    if (!c.ok() || std::memcmp(sig.data(), "8BIM", 4) != 0) return damaged("assinatura de camada");
    c.skip(4);  // blend mode
    l.opacity = c.u8();
    c.skip(1);  // clipping
    l.flags = c.u8();
    c.skip(1);
    const uint32_t extra = c.u32();
    const uint64_t end = c.pos() + extra;
    if (!c.has(extra)) return damaged("dados extras de camada");
    c.skip(c.u32());  // layer mask
    c.skip(c.u32());  // blending ranges
    const uint8_t name_len = c.u8();
    const std::span<const uint8_t> pascal = c.take(name_len);
    l.name = latin1_to_utf8(pascal);
    c.skip((4 - (1 + name_len) % 4) % 4);
    // Additional layer information, of which only the Unicode name is used.
    while (c.ok() && c.pos() + 12 <= end) {
        const std::span<const uint8_t> s = c.take(4);
        const std::span<const uint8_t> key = c.take(4);
        const uint32_t len = c.u32();
        if (!c.ok() || (std::memcmp(s.data(), "8BIM", 4) != 0 && std::memcmp(s.data(), "8B64", 4) != 0)) break;
        if (len > end - c.pos()) break;
        const std::span<const uint8_t> block = c.take(len);
        if (std::memcmp(key.data(), "luni", 4) == 0)
            if (std::optional<std::string> u = unicode_name(block); u && !u->empty()) l.name = *u;
    }
    if (!c.ok()) return damaged("dados extras de camada");
    c.seek(end);
    return l;
}

}  // namespace

Result<PsdFile> parse_psd(std::span<const uint8_t> bytes) {
    Cursor c(bytes);
    const std::span<const uint8_t> sig = c.take(4);
    if (!c.ok() || std::memcmp(sig.data(), "8BPS", 4) != 0) return damaged("assinatura");
    PsdFile psd;
    const uint16_t version = c.u16();
    c.skip(6);
    psd.channels = c.u16();
    psd.height = c.u32();
    psd.width = c.u32();
    const uint16_t depth = c.u16();
    psd.mode = c.u16();
    if (!c.ok()) return damaged("cabeçalho");
    if (version != 1) return damaged("versão");
    if (depth != 8) return fail("PSD com profundidade não suportada");
    if (psd.mode != 1 && psd.mode != 3) return fail("PSD em modo de cor não suportado");
    if (psd.channels == 0 || psd.channels > kMaxChannels) return damaged("canais");
    c.skip(c.u32());  // colour mode data
    c.skip(c.u32());  // image resources
    const uint32_t section = c.u32();
    const uint64_t section_end = c.pos() + section;
    if (!c.ok() || !c.has(section)) return damaged("seção de camadas");
    if (section >= 4) {
        const uint32_t info = c.u32();
        const uint64_t info_end = c.pos() + info;
        if (info > section_end - c.pos()) return damaged("informação de camadas");
        if (info >= 2) {
            int count = c.i16();
            count = count < 0 ? -count : count;  // negative: the first alpha is the composite's
            for (int i = 0; i < count; ++i) {
                Result<PsdLayer> l = parse_record(c);
                if (!l) return std::move(l).take_error();
                psd.layers.push_back(std::move(*l));
            }
            // The channels' data follow the records, layer by layer, in record order.
            for (PsdLayer& l : psd.layers)
                for (PsdChannel& ch : l.channels) {
                    ch.offset = c.pos();
                    c.skip(ch.length);
                }
            if (!c.ok() || c.pos() > info_end) return damaged("dados das camadas");
        }
    }
    psd.composite_offset = section_end;
    if (!Cursor(bytes, psd.composite_offset).has(2)) return damaged("imagem mesclada ausente");
    return psd;
}

Result<PixelBuffer> psd_layer_pixels(const PsdFile& psd, std::span<const uint8_t> bytes, size_t index) {
    const PsdLayer& l = psd.layers.at(index);
    PixelBuffer out(psd.width, psd.height);
    const int64_t lw = int64_t(l.right) - l.left, lh = int64_t(l.bottom) - l.top;
    if (lw <= 0 || lh <= 0) return out;
    if (lw > kMaxPsdSide || lh > kMaxPsdSide) return damaged("retângulo de camada");
    const bool has_alpha = std::any_of(l.channels.begin(), l.channels.end(), [](const PsdChannel& c) { return c.id == -1; });
    auto visible = [&](int64_t x, int64_t y) { return x >= 0 && y >= 0 && x < int64_t(psd.width) && y < int64_t(psd.height); };
    if (!has_alpha)
        for (int64_t y = 0; y < lh; ++y)
            for (int64_t x = 0; x < lw; ++x)
                if (visible(l.left + x, l.top + y)) out.pixel(uint32_t(l.left + x), uint32_t(l.top + y))[3] = 255;
    for (const PsdChannel& ch : l.channels) {
        const int slot = rgba_slot(psd, ch.id);
        if (slot < 0 || ch.length < 2) continue;
        Cursor c(bytes, ch.offset);
        const uint16_t compression = c.u16();
        const std::span<const uint8_t> data = c.take(ch.length - 2);
        if (!c.ok()) return damaged("canal de camada");
        const bool grey = psd.mode == 1 && slot == 0;
        Status s = decode_planes(data, compression, 1, uint32_t(lh), uint32_t(lw), [&](uint32_t, uint32_t y, const uint8_t* row) {
            const int64_t py = l.top + int64_t(y);
            if (py < 0 || py >= int64_t(psd.height)) return;
            const int64_t x0 = std::max<int64_t>(0, -int64_t(l.left)), x1 = std::min<int64_t>(lw, int64_t(psd.width) - l.left);
            for (int64_t x = x0; x < x1; ++x) {
                uint8_t* q = out.pixel(uint32_t(l.left + x), uint32_t(py));
                if (grey)
                    q[0] = q[1] = q[2] = row[x];
                else
                    q[slot] = row[x];
            }
        });
        if (!s) return std::move(s).take_error();
    }
    return out;
}

Result<PixelBuffer> psd_composite(const PsdFile& psd, std::span<const uint8_t> bytes) {
    Cursor c(bytes, psd.composite_offset);
    const uint16_t compression = c.u16();
    const std::span<const uint8_t> data = c.take(bytes.size() - c.pos());
    if (!c.ok()) return damaged("imagem mesclada");
    PixelBuffer out(psd.width, psd.height);
    const uint32_t colour_planes = psd.mode == 1 ? 1 : 3;
    const bool alpha = psd.channels > colour_planes;
    if (!alpha)
        for (size_t i = 0; i < out.pixel_count(); ++i) out.data[i * 4 + 3] = 255;
    const uint32_t planes = std::min<uint32_t>(psd.channels, colour_planes + 1);
    // All the file's channels are stored; the row counts of PackBits cover every one of them.
    Status s = decode_planes(data, compression, compression == 1 ? psd.channels : planes, psd.height, psd.width,
                             [&](uint32_t plane, uint32_t y, const uint8_t* row) {
                                 if (plane >= planes) return;
                                 uint8_t* q = out.pixel(0, y);
                                 for (uint32_t x = 0; x < psd.width; ++x, q += 4) {
                                     if (plane == colour_planes)
                                         q[3] = row[x];
                                     else if (colour_planes == 1)
                                         q[0] = q[1] = q[2] = row[x];
                                     else
                                         q[plane] = row[x];
                                 }
                             });
    if (!s) return std::move(s).take_error();
    return out;
}

}  // namespace bw
