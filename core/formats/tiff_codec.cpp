/*
 * Decodes and encodes TIFF pictures wholly in memory through libtiff. The callbacks at the top
 * serve a MemFile in place of a file, and open_memory ties them to a TIFF handle that closes
 * itself. Decoding reads plain 8-bit RGB and RGBA row by row to keep the stored values, and leaves
 * other layouts to libtiff's RGBA converter. Encoding writes RGBA strips compressed with Deflate.
 * Errors that libtiff reports are kept in the MemFile and end up in the returned error text.
 */
#include "core/formats/tiff_codec.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/base/numeric.h"

namespace bw {
namespace {

// One in-memory file for libtiff's client interface: either the bytes being read or the
// growing output. No callback may throw, since libtiff's C frames sit between.
struct MemFile {
    // Used when out is null. The bytes are only borrowed, so they must outlive the TIFF handle.
    std::span<const uint8_t> in;
    std::vector<uint8_t>* out = nullptr;
    // Shared by reading, writing and seeking, like the offset of a real file. It may lie beyond
    // the end after a seek.
    uint64_t pos = 0;
    char message[512] = {0};

    uint64_t size() const { return out ? out->size() : in.size(); }
};

// Copies at most what is left and returns the count: with 10 bytes and pos at 8, a request for 4
// gives 2, and the next one gives 0.
tmsize_t mem_read(thandle_t h, void* buf, tmsize_t n) {
    auto* f = static_cast<MemFile*>(h);
    const uint8_t* base = f->out ? f->out->data() : f->in.data();
    const uint64_t size = f->size();
    if (n <= 0 || f->pos >= size) return 0;
    const uint64_t k = std::min<uint64_t>(uint64_t(n), size - f->pos);
    std::memcpy(buf, base + f->pos, k);
    f->pos += k;
    return tmsize_t(k);
}

tmsize_t mem_write(thandle_t h, void* buf, tmsize_t n) {
    auto* f = static_cast<MemFile*>(h);
    if (!f->out || n < 0) return -1;
    try {
        // Grows the output only when the write passes its end, so going back to fill in an earlier
        // offset overwrites in place. After a seek beyond the end, resize fills the gap with
        // zeros: size 8, pos 12 and n 4 give 16 bytes, with 8 to 11 zero.
        if (f->pos + uint64_t(n) > f->out->size()) f->out->resize(f->pos + uint64_t(n));
    } catch (...) {
        return -1;
    }
    std::memcpy(f->out->data() + f->pos, buf, size_t(n));
    f->pos += uint64_t(n);
    return n;
}

toff_t mem_seek(thandle_t h, toff_t off, int whence) {
    auto* f = static_cast<MemFile*>(h);
    uint64_t base = 0;
    if (whence == SEEK_CUR) base = f->pos;
    else if (whence == SEEK_END) base = f->size();
    const uint64_t next = base + off;
    // A sum that wraps around or passes 2^40 bytes (1 TiB) is refused and leaves pos as it was.
    if (next < base || next > (uint64_t(1) << 40)) return toff_t(-1);
    f->pos = next;
    return next;
}

// Nothing to close: the MemFile and its buffers belong to the caller.
int mem_close(thandle_t) { return 0; }
toff_t mem_size(thandle_t h) { return static_cast<MemFile*>(h)->size(); }

int mem_map(thandle_t h, void** base, toff_t* size) {
    auto* f = static_cast<MemFile*>(h);
    // The output vector may move when it grows, so it cannot be mapped; returning 0 makes libtiff
    // use the read and write callbacks instead.
    if (f->out) return 0;
    *base = const_cast<uint8_t*>(f->in.data());
    *size = f->in.size();
    return 1;
}
void mem_unmap(thandle_t, void*, toff_t) {}

int keep_error(TIFF*, void* user, const char*, const char* fmt, va_list ap) {
    auto* f = static_cast<MemFile*>(user);
    // Keeps the first message, which is nearest to the cause, and cuts it to the buffer. Returning
    // 1 tells libtiff that the error is handled, so its global handler does not run as well.
    if (f->message[0] == 0) std::vsnprintf(f->message, sizeof f->message, fmt, ap);
    return 1;
}
int ignore_warning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffClose {
    void operator()(TIFF* t) const { TIFFClose(t); }
};
using Tiff = std::unique_ptr<TIFF, TiffClose>;

// The handle keeps a pointer to f and calls back into it even while closing, so f must be declared
// before the handle and stay in place.
Tiff open_memory(MemFile& f, const char* mode) {
    TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
    if (!opts) return nullptr;
    // Limits each single allocation made by libtiff, so that sizes claimed in a damaged header
    // cannot ask for more.
    TIFFOpenOptionsSetMaxSingleMemAlloc(opts, tmsize_t(kDecoderMemoryLimit));
    TIFFOpenOptionsSetErrorHandlerExtR(opts, keep_error, &f);
    TIFFOpenOptionsSetWarningHandlerExtR(opts, ignore_warning, nullptr);
    TIFF* t = TIFFClientOpenExt("tiff", mode, &f, mem_read, mem_write, mem_seek, mem_close, mem_size, mem_map,
                                mem_unmap, opts);
    TIFFOpenOptionsFree(opts);
    return Tiff(t);
}

Error tiff_error(const MemFile& f, const char* fallback) {
    return fail(std::string("TIFF inválido: ") + (f.message[0] ? f.message : fallback));
}

// 8-bit contiguous RGB or RGBA in strips: read row by row with the stored values kept.
bool exact_layout(TIFF* t, uint32_t w, uint16_t& samples, uint16_t& alpha_kind) {
    uint16_t bits = 0, planar = 0, photometric = 0, format = 0;
    TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLEFORMAT, &format);
    if (!TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photometric)) return false;
    if (bits != 8 || planar != PLANARCONFIG_CONTIG || photometric != PHOTOMETRIC_RGB || format != SAMPLEFORMAT_UINT ||
        TIFFIsTiled(t) || (samples != 3 && samples != 4))
        return false;
    alpha_kind = EXTRASAMPLE_UNSPECIFIED;
    if (samples == 4) {
        uint16_t count = 0;
        uint16_t* kinds = nullptr;
        TIFFGetFieldDefaulted(t, TIFFTAG_EXTRASAMPLES, &count, &kinds);
        // A fourth sample without an extra-samples tag is associated alpha, as libtiff reads it.
        alpha_kind = (count >= 1 && kinds) ? kinds[0] : uint16_t(EXTRASAMPLE_ASSOCALPHA);
    }
    // The row buffers are sized as samples * w, so a scanline of any other size must not take this
    // path. For RGB at width 100 it has to be exactly 300 bytes.
    return TIFFScanlineSize64(t) == uint64_t(samples) * w;
}

Result<DecodedPicture> decode(std::span<const uint8_t> bytes) {
    MemFile f;
    f.in = bytes;
    Tiff t = open_memory(f, "r");
    if (!t) return tiff_error(f, "cabeçalho danificado");
    uint32_t w = 0, h = 0;
    if (!TIFFGetField(t.get(), TIFFTAG_IMAGEWIDTH, &w) || !TIFFGetField(t.get(), TIFFTAG_IMAGELENGTH, &h))
        return tiff_error(f, "sem tamanho");
    // Both checks come before the pixel buffer is allocated, since width and height are whatever
    // the file claims.
    if (auto s = check_picture_size(w, h); !s) return std::move(s).take_error();
    if (auto s = check_pixel_memory(w, h); !s) return std::move(s).take_error();
    DecodedPicture out;
    uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(t.get(), TIFFTAG_ORIENTATION, &orientation);
    // Values outside 1 to 8 are treated as 1, top-left. The orientation is only reported; the
    // pixels stay in stored order.
    out.orientation = (orientation >= 1 && orientation <= 8) ? uint8_t(orientation) : 1;

    uint16_t samples = 0, alpha_kind = 0;
    if (exact_layout(t.get(), w, samples, alpha_kind)) {
        out.pixels = PixelBuffer(w, h);
        // RGB rows need this buffer because they are widened to four bytes per pixel. RGBA rows
        // are read straight into the picture, so it stays empty for them.
        std::vector<uint8_t> row(samples == 3 ? size_t(w) * 3 : 0);
        for (uint32_t y = 0; y < h; ++y) {
            uint8_t* dst = out.pixels.pixel(0, y);
            if (TIFFReadScanline(t.get(), samples == 3 ? row.data() : dst, y, 0) < 0)
                return tiff_error(f, "dados danificados");
            if (samples == 3) {
                for (uint32_t x = 0; x < w; ++x) {
                    dst[x * 4 + 0] = row[x * 3 + 0];
                    dst[x * 4 + 1] = row[x * 3 + 1];
                    dst[x * 4 + 2] = row[x * 3 + 2];
                    dst[x * 4 + 3] = 255;
                }
            } else if (alpha_kind == EXTRASAMPLE_UNSPECIFIED) {
                // A fourth sample of unspecified meaning is not taken as transparency: it is
                // overwritten with 255. Unassociated alpha matches neither branch and is kept as
                // read.
                for (uint32_t x = 0; x < w; ++x) dst[x * 4 + 3] = 255;
            } else if (alpha_kind == EXTRASAMPLE_ASSOCALPHA) {
                unpremultiply_rgba(dst, w);
            }
        }
        return out;
    }

    char emsg[1024] = {0};
    // These calls describe a refusal in emsg rather than through the error handler, so the text is
    // taken from there.
    if (!TIFFRGBAImageOK(t.get(), emsg)) return fail(std::string("TIFF não suportado: ") + emsg);
    TIFFRGBAImage img;
    if (!TIFFRGBAImageBegin(&img, t.get(), 0, emsg)) return fail(std::string("TIFF não suportado: ") + emsg);
    // Rows as stored: the orientation is applied afterwards with the other formats' rules.
    img.req_orientation = img.orientation;
    out.pixels = PixelBuffer(w, h);
    // Each pixel is one 32-bit word, the same size as four RGBA bytes, so the picture's own buffer
    // serves as the raster.
    const int ok = TIFFRGBAImageGet(&img, reinterpret_cast<uint32_t*>(out.pixels.data.data()), w, h);
    TIFFRGBAImageEnd(&img);
    if (!ok) return tiff_error(f, "dados danificados");
    // The raster holds packed ABGR words with alpha associated.
    uint8_t* p = out.pixels.data.data();
    for (size_t i = 0, n = out.pixels.pixel_count(); i < n; ++i, p += 4) {
        uint32_t v;
        // The whole word is copied out before its four bytes are overwritten, which allows
        // unpacking in place. The TIFFGet macros pick channels by value, so the result does not
        // depend on the machine's byte order.
        std::memcpy(&v, p, 4);
        p[0] = uint8_t(TIFFGetR(v));
        p[1] = uint8_t(TIFFGetG(v));
        p[2] = uint8_t(TIFFGetB(v));
        p[3] = uint8_t(TIFFGetA(v));
    }
    unpremultiply_rgba(out.pixels.data.data(), out.pixels.pixel_count());
    return out;
}

Result<std::vector<uint8_t>> encode(const PixelBuffer& img) {
    if (img.empty() || !img.valid()) return fail("imagem vazia");
    std::vector<uint8_t> out;
    // Both out and f are declared outside the inner block because closing the handle at its end
    // can still write through them.
    MemFile f;
    f.out = &out;
    {
        Tiff t = open_memory(f, "w");
        if (!t) return fail(std::string("falha ao gravar TIFF: ") + f.message);
        TIFF* tp = t.get();
        // Marks the alpha as unassociated, so exact_layout recognises the file and decode returns
        // the colours without dividing by alpha.
        const uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tp, TIFFTAG_IMAGEWIDTH, img.width);
        TIFFSetField(tp, TIFFTAG_IMAGELENGTH, img.height);
        TIFFSetField(tp, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tp, TIFFTAG_SAMPLESPERPIXEL, 4);
        TIFFSetField(tp, TIFFTAG_EXTRASAMPLES, 1, extra);
        TIFFSetField(tp, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tp, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tp, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
        // The compression must be set before the predictor, a tag that libtiff knows only once the
        // Deflate codec is selected.
        TIFFSetField(tp, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
        TIFFSetField(tp, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
        // Strips of about 1 MiB: large enough for Deflate to work well, small enough for readers.
        const uint32_t rows = std::max<uint32_t>(1, uint32_t((1u << 20) / (uint64_t(img.width) * 4)));
        // At width 1000 a row is 4000 bytes, giving 1048576 / 4000 = 262 rows per strip, or fewer
        // if the image is lower. Rows wider than 1 MiB would give 0, which the lower bound turns
        // into 1.
        TIFFSetField(tp, TIFFTAG_ROWSPERSTRIP, std::min(rows, img.height));
        // The predictor changes the row in place, so each row is encoded from a copy.
        std::vector<uint8_t> row(size_t(img.width) * 4);
        for (uint32_t y = 0; y < img.height; ++y) {
            std::memcpy(row.data(), img.pixel(0, y), row.size());
            if (TIFFWriteScanline(tp, row.data(), y, 0) < 0)
                return fail(std::string("falha ao gravar TIFF: ") + (f.message[0] ? f.message : "erro de escrita"));
        }
        if (!TIFFFlush(tp))
            return fail(std::string("falha ao gravar TIFF: ") + (f.message[0] ? f.message : "erro de escrita"));
    }
    // Tested after the block, when the handle is closed: closing returns no status, so a failure
    // there shows only in the message.
    if (f.message[0]) return fail(std::string("falha ao gravar TIFF: ") + f.message);
    return out;
}

}  // namespace

// Allocations made directly in decode, such as the pixel buffer, can throw past no libtiff frame,
// so they can be caught here and returned as an error. The same holds for encode below.
Result<DecodedPicture> decode_tiff(std::span<const uint8_t> bytes) {
    return catch_out_of_memory([&] { return decode(bytes); });
}

Result<std::vector<uint8_t>> encode_tiff(const PixelBuffer& rgba) {
    return catch_out_of_memory([&] { return encode(rgba); });
}

}  // namespace bw
