/*
 * Decodes the PNG built into the program to RGBA8 pixels with libspng, giving up with an empty
 * result at the first step that fails.
 */
#include "app/shell/icon.h"

#include <spng.h>

#include <memory>

extern "C" const unsigned char bw_app_icon[];
extern "C" const unsigned long long bw_app_icon_size;

namespace bw {

std::optional<platform::WindowIcon> decode_window_icon() {
    std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(0), spng_ctx_free);
    if (!ctx) return std::nullopt;
    spng_set_image_limits(ctx.get(), 4096, 4096);
    spng_set_chunk_limits(ctx.get(), 1u << 24, 1u << 24);
    if (spng_set_png_buffer(ctx.get(), bw_app_icon, static_cast<size_t>(bw_app_icon_size)) != 0) return std::nullopt;
    spng_ihdr ihdr{};
    if (spng_get_ihdr(ctx.get(), &ihdr) != 0) return std::nullopt;
    size_t size = 0;
    // Asks for the same format as the decode below, so the buffer has the size that call needs.
    if (spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size) != 0) return std::nullopt;
    platform::WindowIcon icon;
    icon.rgba.resize(size);
    if (spng_decode_image(ctx.get(), icon.rgba.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) != 0) return std::nullopt;
    icon.width = ihdr.width;
    icon.height = ihdr.height;
    // Four bytes a pixel: 256 × 256 needs 262144. Widening first keeps the product out of 32-bit
    // arithmetic.
    if (size != size_t{icon.width} * icon.height * 4) return std::nullopt;
    return icon;
}

}  // namespace bw
