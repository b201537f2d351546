/*
 * Runs at most one decoder and hands its pixels, with the orientation it reports, to
 * apply_orientation; a decoder's error is returned as it is.
 */
#include "core/formats/picture_decode.h"

#include "core/formats/bmp_codec.h"
#include "core/formats/gif_codec.h"
#include "core/formats/ico_reader.h"
#include "core/formats/jpeg_codec.h"
#include "core/formats/picture_format.h"
#include "core/formats/picture_orientation.h"
#include "core/formats/png_codec.h"
#include "core/formats/tiff_codec.h"
#include "core/formats/webp_codec.h"

namespace bw {

Result<PixelBuffer> decode_picture(std::span<const uint8_t> bytes, std::string_view extension) {
    PictureFormat format = picture_format_from_signature(bytes);
    if (format == PictureFormat::Unknown) format = picture_format_from_extension(extension);
    // Starts out as the error, so a format still Unknown leaves the switch with this text.
    Result<DecodedPicture> r = fail("formato de imagem não suportado");
    switch (format) {
        case PictureFormat::Png: r = decode_png(bytes); break;
        case PictureFormat::Jpeg: r = decode_jpeg(bytes); break;
        case PictureFormat::Gif: r = decode_gif(bytes); break;
        case PictureFormat::Webp: r = decode_webp(bytes); break;
        case PictureFormat::Tiff: r = decode_tiff(bytes); break;
        case PictureFormat::Bmp: r = decode_bmp(bytes); break;
        case PictureFormat::Ico: r = decode_ico(bytes); break;
        case PictureFormat::Unknown: break;
    }
    if (!r) return std::move(r).take_error();
    // Orientations 2..8 need a second buffer as large as the first, so memory can run out here
    // even after decoding has succeeded.
    return catch_out_of_memory([&]() -> Result<PixelBuffer> {
        return apply_orientation(std::move(r->pixels), r->orientation);
    });
}

}  // namespace bw
