/*
 * Converts between JPEG bytes and RGBA pictures through libjpeg, whose errors leave by longjmp.
 * The public functions wrap decode and encode to catch failed allocations. Both set up the error
 * manager first, then run their libjpeg calls inside `guarded`, which turns a jump into false and
 * leaves the text in the JpegError. Decoding has two such phases, so that the size checks and
 * buffer allocations, which may return or throw, happen between them as ordinary C++.
 */
#include "core/formats/jpeg_codec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <jpeglib.h>

#include "core/formats/picture_orientation.h"

namespace bw {
namespace {

constexpr int kMaxScans = 1000;

// libjpeg reports errors through a callback that must not return: it jumps back to the
// setjmp of `guarded`. Code run under `guarded` keeps no C++ object with a destructor in
// its own frame, so the jump skips nothing.
struct JpegError {
    // Must stay the first member: libjpeg keeps a pointer to `mgr`, and the callbacks cast it back
    // to JpegError.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void on_error(j_common_ptr c) {
    auto* e = reinterpret_cast<JpegError*>(c->err);
    (*c->err->format_message)(c, e->message);
    std::longjmp(e->jump, 1);
}

void on_message(j_common_ptr, int) {}  // warnings of damaged but readable data are not shown

void on_progress(j_common_ptr c) {
    if (!c->is_decompressor) return;
    // Scan 1000 still passes; scan 1001 jumps out as an error does.
    if (reinterpret_cast<j_decompress_ptr>(c)->input_scan_number <= kMaxScans) return;
    auto* e = reinterpret_cast<JpegError*>(c->err);
    std::snprintf(e->message, sizeof e->message, "mais de %d varreduras progressivas", kMaxScans);
    std::longjmp(e->jump, 1);
}

void init_error(JpegError& e) {
    jpeg_std_error(&e.mgr);
    e.mgr.error_exit = on_error;
    e.mgr.emit_message = on_message;
    e.message[0] = 0;
}

// Not inlined, so that setjmp's frame holds nothing but the callable.
template <class F>
[[gnu::noinline]] bool guarded(JpegError& e, F&& f) {
    // setjmp returns a second time, non-zero, when a callback jumps. The jump buffer is valid only
    // while this call is active, so libjpeg calls that can fail belong inside f. The callers'
    // locals live in another frame and keep their values after a jump.
    if (setjmp(e.jump)) return false;
    f();
    return true;
}

struct Decompressor {
    jpeg_decompress_struct info{};
    JpegError err{};
    jpeg_progress_mgr progress{};
    // Set only once the library object exists, so the destructor does not destroy one that was
    // never created.
    bool created = false;
    ~Decompressor() {
        if (created) jpeg_destroy_decompress(&info);
    }
};

struct Compressor {
    jpeg_compress_struct info{};
    JpegError err{};
    unsigned char* out = nullptr;
    unsigned long out_size = 0;
    bool created = false;
    ~Compressor() {
        if (created) jpeg_destroy_compress(&info);
        std::free(out);
    }
};

Error jpeg_error(const JpegError& e) { return fail(std::string("JPEG inválido: ") + e.message); }

// CMYK as libjpeg hands it over: Adobe files store the inks inverted.
void cmyk_row_to_rgba(const uint8_t* cmyk, uint8_t* rgba, uint32_t w, bool inverted) {
    for (uint32_t x = 0; x < w; ++x, cmyk += 4, rgba += 4) {
        uint32_t c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        // Here 255 means no ink. With c 255 and k 128 the result is (32640 + 127) ÷ 255 = 128; the
        // 127 rounds to nearest.
        rgba[0] = uint8_t((c * k + 127) / 255);
        rgba[1] = uint8_t((m * k + 127) / 255);
        rgba[2] = uint8_t((y * k + 127) / 255);
        rgba[3] = 255;
    }
}

Result<DecodedPicture> decode(std::span<const uint8_t> bytes) {
    Decompressor d;
    init_error(d.err);
    d.info.err = &d.err.mgr;
    const bool header_ok = guarded(d.err, [&] {
        jpeg_create_decompress(&d.info);
        d.created = true;
        // Set after creation, because jpeg_create_decompress clears these fields and sets up
        // `mem`.
        d.info.mem->max_memory_to_use = long(kDecoderMemoryLimit);
        d.progress.progress_monitor = on_progress;
        d.info.progress = &d.progress;
        jpeg_mem_src(&d.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
        // Must precede jpeg_read_header, which otherwise skips the APP1 data as it passes.
        jpeg_save_markers(&d.info, JPEG_APP0 + 1, 0xFFFF);
        jpeg_read_header(&d.info, TRUE);
    });
    if (!header_ok) return jpeg_error(d.err);
    if (auto s = check_picture_size(d.info.image_width, d.info.image_height); !s) return std::move(s).take_error();
    if (auto s = check_pixel_memory(d.info.image_width, d.info.image_height); !s) return std::move(s).take_error();

    DecodedPicture out;
    for (jpeg_saved_marker_ptr m = d.info.marker_list; m; m = m->next) {
        // APP1 also carries other data such as XMP, so the prefix is checked; the first EXIF block
        // wins.
        if (m->marker == JPEG_APP0 + 1 && m->data_length >= 6 && std::memcmp(m->data, "Exif\0\0", 6) == 0) {
            out.orientation = exif_orientation({m->data, m->data_length});
            break;
        }
    }
    const bool cmyk = d.info.jpeg_color_space == JCS_CMYK || d.info.jpeg_color_space == JCS_YCCK;
    out.pixels = PixelBuffer(d.info.image_width, d.info.image_height);
    // Allocated out here, since a jump would skip the destructor of a vector inside the callable.
    std::vector<uint8_t> cmyk_row(cmyk ? size_t(d.info.image_width) * 4 : 0);
    PixelBuffer& px = out.pixels;
    const bool body_ok = guarded(d.err, [&] {
        d.info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
        d.info.scale_num = d.info.scale_denom = 1;
        jpeg_start_decompress(&d.info);
        // The rows below go into a buffer sized from the header, so a different output size must
        // stop here.
        if (d.info.output_width != px.width || d.info.output_height != px.height) {
            std::snprintf(d.err.message, sizeof d.err.message, "tamanho inconsistente");
            std::longjmp(d.err.jump, 1);
        }
        while (d.info.output_scanline < d.info.output_height) {
            const uint32_t y = d.info.output_scanline;
            JSAMPROW row = cmyk ? cmyk_row.data() : px.pixel(0, y);
            // Leaving early still ends in an error: jpeg_finish_decompress raises one when rows
            // are missing.
            if (jpeg_read_scanlines(&d.info, &row, 1) != 1) break;
            if (cmyk) cmyk_row_to_rgba(cmyk_row.data(), px.pixel(0, y), px.width, d.info.saw_Adobe_marker);
        }
        jpeg_finish_decompress(&d.info);
    });
    if (!body_ok) return jpeg_error(d.err);
    return out;
}

Result<std::vector<uint8_t>> encode(const PixelBuffer& img, int quality) {
    if (img.empty() || !img.valid()) return fail("imagem vazia");
    if (img.width > JPEG_MAX_DIMENSION || img.height > JPEG_MAX_DIMENSION)
        return fail("imagem grande demais para JPEG");
    quality = quality < 10 ? 10 : (quality > 100 ? 100 : quality);
    Compressor c;
    init_error(c.err);
    c.info.err = &c.err.mgr;
    std::vector<uint8_t> row(size_t(img.width) * 3);
    const bool ok = guarded(c.err, [&] {
        jpeg_create_compress(&c.info);
        c.created = true;
        // Given a null pointer, libjpeg allocates the buffer with malloc; `out` and `out_size` are
        // final only after jpeg_finish_compress.
        jpeg_mem_dest(&c.info, &c.out, &c.out_size);
        c.info.image_width = img.width;
        c.info.image_height = img.height;
        c.info.input_components = 3;
        c.info.in_color_space = JCS_RGB;
        jpeg_set_defaults(&c.info);
        // Comes after jpeg_set_defaults, which would reset the tables; TRUE holds the table values
        // to 255, as baseline requires.
        jpeg_set_quality(&c.info, quality, TRUE);
        jpeg_start_compress(&c.info, TRUE);
        while (c.info.next_scanline < c.info.image_height) {
            flatten_onto_white(img.pixel(0, c.info.next_scanline), row.data(), img.width);
            JSAMPROW p = row.data();
            jpeg_write_scanlines(&c.info, &p, 1);
        }
        jpeg_finish_compress(&c.info);
    });
    if (!ok) return fail(std::string("falha ao gravar JPEG: ") + c.err.message);
    return std::vector<uint8_t>(c.out, c.out + c.out_size);
}

}  // namespace

// A value of 100 at alpha 128 gives (12800 + 32385 + 127) ÷ 255 = 177. Alpha 0 gives 255, and
// alpha 255 leaves the value unchanged.
void flatten_onto_white(const uint8_t* rgba, uint8_t* rgb, size_t count) {
    for (size_t i = 0; i < count; ++i, rgba += 4, rgb += 3) {
        const uint32_t a = rgba[3], na = 255 - a;
        rgb[0] = uint8_t((rgba[0] * a + 255 * na + 127) / 255);
        rgb[1] = uint8_t((rgba[1] * a + 255 * na + 127) / 255);
        rgb[2] = uint8_t((rgba[2] * a + 255 * na + 127) / 255);
    }
}

Result<DecodedPicture> decode_jpeg(std::span<const uint8_t> bytes) {
    return catch_out_of_memory([&] { return decode(bytes); });
}

Result<std::vector<uint8_t>> encode_jpeg(const PixelBuffer& rgba, int quality) {
    return catch_out_of_memory([&] { return encode(rgba, quality); });
}

}  // namespace bw
