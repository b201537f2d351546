#include "core/formats/psd_writer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>

#include "core/base/numeric.h"
#include "core/base/thread_pool.h"
#include "core/base/utf8.h"
#include "core/formats/decoded_picture.h"
#include "core/render/shape_render.h"

namespace bw {
namespace {

constexpr uint32_t kMaxSide = 30000;
constexpr size_t kMaxLayers = 32767;
// The layer and mask section's length is L + 8 in 32 bits.
constexpr uint64_t kMaxLayerInfo = 4'294'967'279ull;

// Colour byte tables indexed [alpha][colour]. Pixel layers enter the file as they would after
// premultiplying and demultiplying again; object renderings are premultiplied already.
struct ColourTables {
    std::array<std::array<uint8_t, 256>, 256> straight{}, premultiplied{};
    ColourTables() {
        for (int a = 0; a < 256; ++a)
            for (int c = 0; c < 256; ++c) {
                premultiplied[a][c] = unpremultiply_channel(uint8_t(c), uint8_t(a));
                straight[a][c] = unpremultiply_channel(premultiply_floor(uint8_t(c), uint8_t(a)), uint8_t(a));
            }
    }
};

const ColourTables& colour_tables() {
    static const ColourTables t;
    return t;
}

// One layer as it goes into the file.
struct Record {
    // Rendering: RGBA rows of `src_w` pixels whose top-left pixel lies at page (src_x, src_y).
    const uint8_t* src = nullptr;
    uint32_t src_w = 0, src_h = 0;
    int64_t src_x = 0, src_y = 0;
    bool premultiplied = false;
    std::optional<RenderedObject> rendered;  // keeps an object's rendering alive
    // Crop in page coordinates; width 0 for an empty record.
    uint32_t left = 0, top = 0, width = 0, height = 0;
    std::string pascal;
    std::u16string unicode;
    uint8_t opacity = 255, flags = 8;

    uint32_t pascal_size() const { return uint32_t((1 + pascal.size() + 3) / 4 * 4); }
    uint32_t unicode_size() const { return uint32_t((4 + 2 * unicode.size() + 3) / 4 * 4); }
    uint32_t extra_size() const { return 8 + pascal_size() + 12 + unicode_size(); }
    uint64_t record_size() const { return 16 + 2 + 4 * 6 + 4 + 4 + 4 + 4 + extra_size(); }
    uint64_t plane_size() const { return uint64_t(width) * height; }
    uint64_t channel_data_size() const { return 4 * (2 + plane_size()); }
};

void name_strings(const std::string& name, Record& r) {
    size_t pos = 0, chars = 0;
    while (pos < name.size()) {
        const char32_t c = next_code_point(name, pos);
        if (chars++ < 255) r.pascal.push_back(c >= 0x20 && c <= 0x7E ? char(c) : '_');
        if (c >= 0x10000) {
            const char32_t v = c - 0x10000;
            r.unicode.push_back(char16_t(0xD800 + (v >> 10)));
            r.unicode.push_back(char16_t(0xDC00 + (v & 0x3FF)));
        } else {
            r.unicode.push_back(char16_t(c));
        }
    }
}

// Takes the layer's rendering and crops it to its non-transparent pixels inside the page.
void crop_to_content(Record& r, uint32_t page_w, uint32_t page_h) {
    if (!r.src) return;
    const int64_t x0 = std::max<int64_t>(r.src_x, 0), y0 = std::max<int64_t>(r.src_y, 0);
    const int64_t x1 = std::min<int64_t>(r.src_x + r.src_w, page_w), y1 = std::min<int64_t>(r.src_y + r.src_h, page_h);
    if (x1 <= x0 || y1 <= y0) return;
    int64_t minx = x1, maxx = x0 - 1, miny = y1, maxy = y0 - 1;
    for (int64_t y = y0; y < y1; ++y) {
        const uint8_t* row = r.src + (size_t(y - r.src_y) * r.src_w + size_t(x0 - r.src_x)) * 4 + 3;
        const int64_t n = x1 - x0;
        int64_t first = -1, last = -1;
        for (int64_t i = 0; i < n; ++i)
            if (row[i * 4]) {
                first = i;
                break;
            }
        if (first < 0) continue;
        for (int64_t i = n - 1; i >= first; --i)
            if (row[i * 4]) {
                last = i;
                break;
            }
        miny = std::min(miny, y);
        maxy = y;
        minx = std::min(minx, x0 + first);
        maxx = std::max(maxx, x0 + last);
    }
    if (maxy < miny) return;
    r.left = uint32_t(minx);
    r.top = uint32_t(miny);
    r.width = uint32_t(maxx - minx + 1);
    r.height = uint32_t(maxy - miny + 1);
}

Record make_record(const Layer& layer, uint32_t page_w, uint32_t page_h) {
    Record r;
    name_strings(layer.name, r);
    r.opacity = round_to_byte(clamp01(layer.opacity) * 255.0f);
    r.flags = layer.visible ? 8 : 10;
    if (const PixelContent* pc = layer.pixels()) {
        const PixelBuffer& px = *pc->pixels;
        if (!px.empty() && px.valid()) {
            r.src = px.data.data();
            r.src_w = px.width;
            r.src_h = px.height;
            r.src_x = pc->x;
            r.src_y = pc->y;
        }
    } else if (const ShapeObject* shape = layer.shape()) {
        r.rendered = render_object(*shape, page_w, page_h);
        const auto& ro = r.rendered;
        if (ro && ro->image_width && ro->image_height &&
            ro->rgba.size() == size_t(ro->image_width) * ro->image_height * 4) {
            r.src = ro->rgba.data();
            r.src_w = ro->image_width;
            r.src_h = ro->image_height;
            r.src_x = ro->left;
            r.src_y = ro->top;
            r.premultiplied = true;
        }
    }
    return r;
}

// The file as it goes out: small fields gather in a buffer of 32 MiB that planes are then
// filled into row by row on the thread pool; a full buffer goes to the sink and is reused,
// so its pages are touched once however large the file.
class Emitter {
public:
    explicit Emitter(const ByteSink& sink) : sink_(sink) { buf_.resize(kCapacity); }

    bool ok() const { return status_.ok(); }
    Status take_status() { return std::move(status_); }

    void u8(uint8_t v) { bytes(&v, 1); }
    void u16(uint16_t v) {
        const uint8_t b[2] = {uint8_t(v >> 8), uint8_t(v)};
        bytes(b, 2);
    }
    void u32(uint32_t v) {
        const uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
        bytes(b, 4);
    }
    void bytes(const void* src, size_t n) {
        const uint8_t* s = static_cast<const uint8_t*>(src);
        while (n && ok()) {
            if (used_ == kCapacity) flush();
            const size_t k = std::min(n, kCapacity - used_);
            std::memcpy(buf_.data() + used_, s, k);
            used_ += k, s += k, n -= k;
        }
    }
    void zeros(size_t n) {
        static constexpr uint8_t kZero[8] = {};
        while (n) {
            const size_t k = std::min<size_t>(n, 8);
            bytes(kZero, k);
            n -= k;
        }
    }
    // A plane of `rows` rows of `row_len` bytes; fill(y0, y1, dst) writes rows [y0, y1).
    void plane(uint32_t rows, size_t row_len, const std::function<void(uint32_t, uint32_t, uint8_t*)>& fill) {
        uint32_t y = 0;
        while (y < rows && row_len && ok()) {
            if (kCapacity - used_ < row_len) flush();
            if (!ok()) return;
            const uint32_t k = uint32_t(std::min<uint64_t>(rows - y, (kCapacity - used_) / row_len));
            uint8_t* dst = buf_.data() + used_;
            const uint32_t base = y;
            parallel_bands(k, 8, [&](size_t a, size_t b) {
                fill(base + uint32_t(a), base + uint32_t(b), dst + a * row_len);
            });
            used_ += size_t(k) * row_len;
            y += k;
        }
    }
    void flush() {
        if (used_ && ok()) status_ = sink_(std::span<const uint8_t>(buf_.data(), used_));
        used_ = 0;
    }

private:
    static constexpr size_t kCapacity = size_t(32) << 20;
    const ByteSink& sink_;
    std::vector<uint8_t> buf_;
    size_t used_ = 0;
    Status status_;
};

void write_record(Emitter& w, const Record& r) {
    w.u32(r.top);
    w.u32(r.left);
    w.u32(r.top + r.height);
    w.u32(r.left + r.width);
    w.u16(4);
    // The channel length is computed in 32 bits; the 4 GB check keeps it exact.
    const uint32_t channel_length = uint32_t(r.plane_size() + 2);
    for (uint16_t id : {uint16_t(0), uint16_t(1), uint16_t(2), uint16_t(0xFFFF)}) {
        w.u16(id);
        w.u32(channel_length);
    }
    w.bytes("8BIMnorm", 8);
    w.u8(r.opacity);
    w.u8(0);  // clipping
    w.u8(r.flags);
    w.u8(0);  // filler
    w.u32(r.extra_size());
    w.u32(0);  // layer mask data
    w.u32(0);  // blending ranges
    w.u8(uint8_t(r.pascal.size()));
    w.bytes(r.pascal.data(), r.pascal.size());
    w.zeros(r.pascal_size() - 1 - r.pascal.size());
    w.bytes("8BIMluni", 8);
    w.u32(r.unicode_size());
    w.u32(uint32_t(r.unicode.size()));
    for (char16_t c : r.unicode) w.u16(uint16_t(c));
    w.zeros(r.unicode_size() - 4 - 2 * r.unicode.size());
}

// Rows [y0, y1) of one plane (channel 0..3) of a record's crop, the first at `dst`.
void record_plane_rows(const Record& r, int channel, uint32_t y0, uint32_t y1, uint8_t* dst) {
    const auto& table = r.premultiplied ? colour_tables().premultiplied : colour_tables().straight;
    for (uint32_t y = y0; y < y1; ++y, dst += r.width) {
        const uint8_t* s = r.src + (size_t(int64_t(r.top + y) - r.src_y) * r.src_w + size_t(int64_t(r.left) - r.src_x)) * 4;
        if (channel == 3) {
            for (uint32_t x = 0; x < r.width; ++x) dst[x] = s[x * 4 + 3];
        } else {
            for (uint32_t x = 0; x < r.width; ++x) dst[x] = table[s[x * 4 + 3]][s[x * 4 + channel]];
        }
    }
}

// Everything measured and checked, ready to be written.
struct Plan {
    std::vector<Record> records;
    PixelBuffer merged;
    uint64_t info = 0;
    uint64_t total = 0;
    bool notebook = false;
};

Result<Plan> plan(const PageSnapshot& page, bool notebook) {
    const uint32_t W = page.width, H = page.height;
    if (W < 1 || H < 1 || W > kMaxSide || H > kMaxSide) return fail("tamanho de imagem inválido para PSD");
    std::optional<PixelBuffer> merged = composite_page(page);
    if (!merged) return fail("falha ao montar a imagem");
    if (page.layers.size() > kMaxLayers) return fail("camadas demais para o formato PSD");
    Plan p;
    p.notebook = notebook;
    p.merged = std::move(*merged);
    p.records.reserve(page.layers.size());
    for (const Layer& layer : page.layers) p.records.push_back(make_record(layer, W, H));
    parallel_for(p.records.size(), [&](size_t i) { crop_to_content(p.records[i], W, H); });

    // Every length is known before the first byte is written. Without layers the block stays
    // empty: readers refuse a block that holds only a count of zero.
    p.info = p.records.empty() ? 0 : 2;
    for (const Record& r : p.records) p.info += r.record_size() + r.channel_data_size();
    p.info += p.info & 1;
    if (p.info > kMaxLayerInfo) return fail("camadas grandes demais para o formato PSD");
    p.total = 26 + 4 + 4 + (notebook ? 28 : 0) + 4 + 4 + p.info + 4 + 2 + 4 * uint64_t(W) * H;
    return p;
}

Status emit(const Plan& p, const ByteSink& sink) {
    const PixelBuffer& m = p.merged;
    const uint32_t W = m.width, H = m.height;
    Emitter w(sink);
    w.bytes("8BPS", 4);
    w.u16(1);
    w.zeros(6);
    w.u16(4);
    w.u32(H);
    w.u32(W);
    w.u16(8);
    w.u16(3);  // RGB
    w.u32(0);  // colour mode data
    w.u32(p.notebook ? 28 : 0);
    if (p.notebook) {
        // Resolution: 150.0 in 16.16 fixed point, pixels per inch, sizes in inches.
        w.bytes("8BIM", 4);
        w.u16(0x03ED);
        w.u16(0);  // empty name, padded to even length
        w.u32(16);
        for (int axis = 0; axis < 2; ++axis) {
            w.u32(150u << 16);
            w.u16(1);
            w.u16(1);
        }
    }
    w.u32(uint32_t(p.info + 8));
    w.u32(uint32_t(p.info));
    // A negative count: the merged image's fourth channel is its transparency.
    if (!p.records.empty()) w.u16(uint16_t(-int32_t(p.records.size())));
    for (const Record& r : p.records) write_record(w, r);
    for (const Record& r : p.records) {
        for (int c = 0; c < 4; ++c) {
            w.u16(0);  // raw
            w.plane(r.height, r.width, [&](uint32_t y0, uint32_t y1, uint8_t* dst) {
                record_plane_rows(r, c, y0, y1, dst);
            });
        }
    }
    if (p.info & 1) w.u8(0);
    w.u32(0);  // global layer mask info
    w.u16(0);  // merged image: raw
    for (int c = 0; c < 4; ++c) {
        w.plane(H, W, [&](uint32_t y0, uint32_t y1, uint8_t* dst) {
            for (uint32_t y = y0; y < y1; ++y, dst += W) {
                const uint8_t* s = m.pixel(0, y) + c;
                for (uint32_t x = 0; x < W; ++x) dst[x] = s[x * 4];
            }
        });
    }
    w.flush();
    return w.take_status();
}

}  // namespace

Result<std::vector<uint8_t>> write_psd(const PageSnapshot& page, bool notebook) {
    return catch_out_of_memory([&]() -> Result<std::vector<uint8_t>> {
        auto p = plan(page, notebook);
        if (!p) return std::move(p).take_error();
        std::vector<uint8_t> out;
        out.reserve(p->total);
        Status s = emit(*p, [&](std::span<const uint8_t> b) -> Status {
            out.insert(out.end(), b.begin(), b.end());
            return {};
        });
        if (!s) return std::move(s).take_error();
        assert(out.size() == p->total);
        return out;
    });
}

Status write_psd(const PageSnapshot& page, bool notebook, const ByteSink& sink) {
    return catch_out_of_memory([&]() -> Status {
        auto p = plan(page, notebook);
        if (!p) return std::move(p).take_error();
        return emit(*p, sink);
    });
}

}  // namespace bw
