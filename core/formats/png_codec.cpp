#include "core/formats/png_codec.h"

#include <spng.h>

#include <cstdlib>
#include <memory>

#include "core/formats/picture_orientation.h"

namespace bw {
namespace {

struct CtxFree {
    void operator()(spng_ctx* c) const { spng_ctx_free(c); }
};
using Ctx = std::unique_ptr<spng_ctx, CtxFree>;

Error png_error(int code) { return fail(std::string("PNG inválido: ") + spng_strerror(code)); }

Result<DecodedPicture> decode(std::span<const uint8_t> bytes) {
    Ctx ctx(spng_ctx_new(0));
    if (!ctx) return fail(kOutOfMemoryText);
    // Text and profile chunks are kept in memory: bound them, they are not needed.
    spng_set_chunk_limits(ctx.get(), 1u << 24, 1u << 26);
    if (int r = spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size())) return png_error(r);
    spng_ihdr ihdr{};
    if (int r = spng_get_ihdr(ctx.get(), &ihdr)) return png_error(r);
    if (auto s = check_picture_size(ihdr.width, ihdr.height); !s) return std::move(s).take_error();
    size_t need = 0;
    if (int r = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &need)) return png_error(r);
    DecodedPicture out;
    out.pixels = PixelBuffer(ihdr.width, ihdr.height);
    if (need != out.pixels.data.size()) return fail("PNG inválido: tamanho inconsistente");
    if (int r = spng_decode_image(ctx.get(), out.pixels.data.data(), need, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS))
        return png_error(r);
    spng_exif exif{};
    if (spng_get_exif(ctx.get(), &exif) == 0 && exif.data)
        out.orientation = exif_orientation({reinterpret_cast<const uint8_t*>(exif.data), exif.length});
    return out;
}

Result<std::vector<uint8_t>> encode(const PixelBuffer& img) {
    if (img.empty() || !img.valid()) return fail("imagem vazia");
    Ctx ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) return fail(kOutOfMemoryText);
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{};
    ihdr.width = img.width;
    ihdr.height = img.height;
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    if (int r = spng_set_ihdr(ctx.get(), &ihdr)) return fail(std::string("falha ao gravar PNG: ") + spng_strerror(r));
    if (int r = spng_encode_image(ctx.get(), img.data.data(), img.data.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE))
        return fail(std::string("falha ao gravar PNG: ") + spng_strerror(r));
    size_t len = 0;
    int err = 0;
    void* buf = spng_get_png_buffer(ctx.get(), &len, &err);
    if (!buf) return fail(std::string("falha ao gravar PNG: ") + spng_strerror(err));
    std::unique_ptr<void, decltype(&std::free)> owned(buf, &std::free);
    const uint8_t* p = static_cast<const uint8_t*>(buf);
    return std::vector<uint8_t>(p, p + len);
}

}  // namespace

Result<DecodedPicture> decode_png(std::span<const uint8_t> bytes) {
    return catch_out_of_memory([&] { return decode(bytes); });
}

Result<std::vector<uint8_t>> encode_png_export(const PixelBuffer& rgba) {
    return catch_out_of_memory([&] { return encode(rgba); });
}

}  // namespace bw
