/*
 * Takes a PNG through libspng in a fixed order, header, size checks, pixels, then EXIF, so that no
 * pixel buffer is allocated for a refused size. The orientation is only reported in the result,
 * not applied. Encoding is passed on to encode_png.
 */
#include "core/formats/png_codec.h"

#include <spng.h>

#include <memory>

#include "core/formats/picture_orientation.h"
#include "core/formats/png_encoder.h"

namespace bw {
namespace {

struct CtxFree {
    void operator()(spng_ctx* c) const { spng_ctx_free(c); }
};
using Ctx = std::unique_ptr<spng_ctx, CtxFree>;

Error png_error(int code) { return fail(std::string("PNG inválido: ") + spng_strerror(code)); }

Result<DecodedPicture> decode(std::span<const uint8_t> bytes) {
    Ctx ctx(spng_ctx_new(0));
    // libspng reports a failed allocation by a null context, not by throwing, so
    // catch_out_of_memory would not notice it.
    if (!ctx) return fail(kOutOfMemoryText);
    // Text and profile chunks are kept in memory: bound them, they are not needed.
    spng_set_chunk_limits(ctx.get(), 1u << 24, 1u << 26);
    // libspng reads straight from this buffer, so `bytes` must stay alive as long as the context.
    if (int r = spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size())) return png_error(r);
    spng_ihdr ihdr{};
    if (int r = spng_get_ihdr(ctx.get(), &ihdr)) return png_error(r);
    if (auto s = check_picture_size(ihdr.width, ihdr.height); !s) return std::move(s).take_error();
    if (auto s = check_pixel_memory(ihdr.width, ihdr.height); !s) return std::move(s).take_error();
    size_t need = 0;
    if (int r = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &need)) return png_error(r);
    DecodedPicture out;
    out.pixels = PixelBuffer(ihdr.width, ihdr.height);
    // The decoder writes `need` bytes, so that figure has to equal the buffer's size before it
    // starts.
    if (need != out.pixels.data.size()) return fail("PNG inválido: tamanho inconsistente");
    if (int r = spng_decode_image(ctx.get(), out.pixels.data.data(), need, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS))
        return png_error(r);
    spng_exif exif{};
    // A PNG without an eXIf chunk gives a nonzero code here; that is no failure, and the
    // orientation keeps its default.
    if (spng_get_exif(ctx.get(), &exif) == 0 && exif.data)
        out.orientation = exif_orientation({reinterpret_cast<const uint8_t*>(exif.data), exif.length});
    return out;
}

}  // namespace

Result<DecodedPicture> decode_png(std::span<const uint8_t> bytes) {
    return catch_out_of_memory([&] { return decode(bytes); });
}

Result<std::vector<uint8_t>> encode_png_export(const PixelBuffer& rgba) {
    if (rgba.empty() || !rgba.valid()) return fail("imagem vazia");
    return catch_out_of_memory([&] { return encode_png(view_of(rgba), kPngExportLevel); });
}

}  // namespace bw
