/*
 * Decodes the first frame of a GIF to RGBA and encodes an RGBA picture as a single-frame GIF.
 * giflib does its input and output through read_input and write_output, which reach the caller's
 * bytes or vector through UserData. Encoding reduces alpha to two levels, lets libimagequant
 * choose a palette and map the pixels, corrects the indices, and only then writes the blocks in
 * file order. Decoder, Encoder and Quantiser own the library handles, so early error returns
 * release them.
 */
#include "core/formats/gif_codec.h"

#include <gif_lib.h>
#include <libimagequant.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace bw {
namespace {

// Read cursor over the caller's bytes, which it does not own. pos never passes bytes.size(), so
// the subtraction in read_input cannot wrap.
struct Input {
    std::span<const uint8_t> bytes;
    size_t pos = 0;
};

int read_input(GifFileType* gif, GifByteType* dst, int len) {
    auto* in = static_cast<Input*>(gif->UserData);
    // At the end of the data this returns fewer bytes than asked, or 0, which giflib takes as a
    // read error; truncated input therefore ends as a failed giflib call.
    const size_t n = std::min(size_t(len < 0 ? 0 : len), in->bytes.size() - in->pos);
    std::memcpy(dst, in->bytes.data() + in->pos, n);
    in->pos += n;
    return int(n);
}

int write_output(GifFileType* gif, const GifByteType* src, int len) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    try {
        out->insert(out->end(), src, src + len);
    } catch (...) {
        return 0;  // giflib reports a short write as a failure; nothing may unwind through it
    }
    return len;
}

struct Decoder {
    GifFileType* gif = nullptr;
    ~Decoder() {
        int err;
        if (gif) DGifCloseFile(gif, &err);
    }
};

Error gif_error(int code) {
    // GifErrorString returns null for a code it does not know, and building a std::string from
    // null is undefined.
    const char* s = GifErrorString(code);
    return fail(std::string("GIF inválido: ") + (s ? s : "erro desconhecido"));
}

Result<DecodedPicture> decode(std::span<const uint8_t> bytes) {
    // Declared before the Decoder so that it outlives the giflib handle that points to it.
    Input in{bytes};
    Decoder d;
    int err = 0;
    d.gif = DGifOpen(&in, read_input, &err);
    if (!d.gif) return gif_error(err);
    GifFileType* gif = d.gif;
    // -1 means no transparent index; it can never equal a pixel's index, which is 0 to 255.
    int transparent = -1;
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) return gif_error(gif->Error);
        if (type == TERMINATE_RECORD_TYPE) return fail("GIF inválido: nenhuma imagem");
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR) return gif_error(gif->Error);
            // Graphic control block of the first frame: flags, delay (2 bytes), transparent index.
            if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4) transparent = (ext[1] & 1) ? ext[4] : -1;
            // The remaining sub-blocks of the extension have to be consumed, up to the null that
            // marks its end, before the next record type can be read.
            while (ext)
                if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR) return gif_error(gif->Error);
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) continue;
        if (DGifGetImageDesc(gif) == GIF_ERROR) return gif_error(gif->Error);
        const GifImageDesc& f = gif->Image;
        if (f.Left < 0 || f.Top < 0 || f.Width <= 0 || f.Height <= 0) return fail("GIF inválido: quadro sem tamanho");
        // The canvas covers both the logical screen and the frame: a screen 10 wide with a frame 5
        // wide at Left 8 gives max(10, 13) = 13. The sums are made in 64 bits so that they cannot
        // overflow an int.
        const uint64_t w = std::max<uint64_t>(uint64_t(std::max(gif->SWidth, 0)), uint64_t(f.Left) + f.Width);
        const uint64_t h = std::max<uint64_t>(uint64_t(std::max(gif->SHeight, 0)), uint64_t(f.Top) + f.Height);
        if (auto s = check_picture_size(w, h); !s) return std::move(s).take_error();
        if (auto s = check_pixel_memory(w, h); !s) return std::move(s).take_error();
        // The frame's own palette takes precedence over the global one.
        const ColorMapObject* map = f.ColorMap ? f.ColorMap : gif->SColorMap;
        if (!map || !map->Colors || map->ColorCount <= 0) return fail("GIF inválido: sem paleta");

        DecodedPicture out;
        out.pixels = PixelBuffer(uint32_t(w), uint32_t(h));
        std::vector<GifPixelType> line(size_t(f.Width));
        // fy counts rows within the frame; Left and Top move it to its place on the canvas, which
        // was sized to hold it.
        auto put_row = [&](int fy) {
            uint8_t* dst = out.pixels.pixel(uint32_t(f.Left), uint32_t(f.Top + fy));
            for (int x = 0; x < f.Width; ++x, dst += 4) {
                const int idx = line[size_t(x)];
                // Tested before the palette bound, so a transparent index past the palette stays
                // transparent instead of turning black. The canvas pixel is left untouched.
                if (idx == transparent) continue;
                if (idx < map->ColorCount) {
                    dst[0] = map->Colors[idx].Red;
                    dst[1] = map->Colors[idx].Green;
                    dst[2] = map->Colors[idx].Blue;
                } else {
                    dst[0] = dst[1] = dst[2] = 0;  // index past the palette: black, as most readers show it
                }
                dst[3] = 255;
            }
        };
        if (f.Interlace) {
            // Interlaced rows arrive in four passes, and y is the row each one belongs to. With a
            // height of 10 the order is 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
            static constexpr int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int y = kStart[pass]; y < f.Height; y += kStep[pass]) {
                    if (DGifGetLine(gif, line.data(), f.Width) == GIF_ERROR) return gif_error(gif->Error);
                    put_row(y);
                }
        } else {
            for (int y = 0; y < f.Height; ++y) {
                if (DGifGetLine(gif, line.data(), f.Width) == GIF_ERROR) return gif_error(gif->Error);
                put_row(y);
            }
        }
        // Returning inside the loop is what limits decoding to the first frame; later records are
        // not read.
        return out;
    }
}

// Rows for the quantiser with alpha reduced to the two levels GIF can show.
void binary_alpha_row(liq_color row_out[], int row, int width, void* user) {
    const auto* img = static_cast<const PixelBuffer*>(user);
    const uint8_t* src = img->pixel(0, uint32_t(row));
    for (int x = 0; x < width; ++x, src += 4) {
        // Alpha 127 becomes transparent black and 128 fully opaque. Clearing the colour makes all
        // hidden pixels look the same to the quantiser. encode tests against the same 128, and the
        // limits must stay equal.
        if (src[3] < 128) row_out[x] = liq_color{0, 0, 0, 0};
        else row_out[x] = liq_color{src[0], src[1], src[2], 255};
    }
}

struct Quantiser {
    liq_attr* attr = nullptr;
    liq_image* image = nullptr;
    liq_result* result = nullptr;
    // Releases in the reverse order of creation; a step that was not reached leaves its pointer
    // null.
    ~Quantiser() {
        if (result) liq_result_destroy(result);
        if (image) liq_image_destroy(image);
        if (attr) liq_attr_destroy(attr);
    }
};

struct Encoder {
    GifFileType* gif = nullptr;
    ~Encoder() {
        int err;
        if (gif) EGifCloseFile(gif, &err);
    }
    // Closes the file, flushing the trailer; false when giflib reports an error.
    bool close(int& err) {
        GifFileType* g = gif;
        // Cleared before closing so that the destructor does not close the same handle again, even
        // when closing reports an error.
        gif = nullptr;
        return EGifCloseFile(g, &err) != GIF_ERROR;
    }
};

Error gif_write_error(int code) {
    const char* s = GifErrorString(code);
    return fail(std::string("falha ao gravar GIF: ") + (s ? s : "erro desconhecido"));
}

Result<std::vector<uint8_t>> encode(const PixelBuffer& img) {
    if (img.empty() || !img.valid()) return fail("imagem vazia");
    // GIF stores width and height in 16 bits each.
    if (img.width > 65535 || img.height > 65535) return fail("imagem grande demais para GIF");
    const size_t n = img.pixel_count();
    bool any_transparent = false;
    for (size_t i = 0; i < n && !any_transparent; ++i) any_transparent = img.data[i * 4 + 3] < 128;

    Quantiser q;
    q.attr = liq_attr_create();
    if (!q.attr) return fail(kOutOfMemoryText);
    liq_set_max_colors(q.attr, 256);
    // The image is not copied here: libimagequant asks binary_alpha_row for rows as it works, so
    // img must stay alive and unchanged until q is gone. The const_cast only fits the void*
    // parameter; the callback reads through a const pointer.
    q.image = liq_image_create_custom(q.attr, binary_alpha_row, const_cast<PixelBuffer*>(&img), int(img.width),
                                      int(img.height), 0);
    if (!q.image) return fail("falha ao gravar GIF: redução de cores");
    if (liq_image_quantize(q.image, q.attr, &q.result) != LIQ_OK) return fail("falha ao gravar GIF: redução de cores");
    std::vector<uint8_t> index(n);
    if (liq_write_remapped_image(q.result, q.image, index.data(), index.size()) != LIQ_OK)
        return fail("falha ao gravar GIF: redução de cores");
    // Fetched after the remapping, which may still adjust the palette. The pointer belongs to
    // q.result and lives as long as it does.
    const liq_palette* pal = liq_get_palette(q.result);

    ColorMapObject* map = GifMakeMapObject(256, nullptr);
    if (!map) return fail(kOutOfMemoryText);
    std::unique_ptr<ColorMapObject, decltype(&GifFreeMapObject)> map_owner(map, &GifFreeMapObject);
    // Entries beyond the quantiser's count stay black, including an unused one picked as the
    // transparent index below.
    std::memset(map->Colors, 0, sizeof(GifColorType) * 256);
    int transparent = -1;
    int first_opaque = -1;
    for (unsigned i = 0; i < pal->count && i < 256; ++i) {
        map->Colors[i] = GifColorType{pal->entries[i].r, pal->entries[i].g, pal->entries[i].b};
        if (pal->entries[i].a < 128) {
            if (transparent < 0) transparent = int(i);
        } else if (first_opaque < 0) {
            first_opaque = int(i);
        }
    }
    // With 40 palette entries the transparent index becomes 40; with all 256 in use it is 255, and
    // the loop below moves visible pixels off that entry.
    if (any_transparent && transparent < 0) {
        // No entry came out transparent: take the first unused one, or give up the last colour.
        transparent = pal->count < 256 ? int(pal->count) : 255;
    }
    // The mapping must keep visible pixels visible and hidden ones hidden, whatever the
    // quantiser's dithering did near the edges.
    for (size_t i = 0; i < n; ++i) {
        const bool hidden = img.data[i * 4 + 3] < 128;
        uint8_t& ix = index[i];
        if (hidden) {
            // A hidden pixel implies any_transparent, so the index has been chosen by now and the
            // cast never sees -1.
            ix = uint8_t(transparent);
        } else if (int(ix) == transparent || ix >= pal->count || pal->entries[ix].a < 128) {
            ix = uint8_t(first_opaque < 0 ? 0 : first_opaque);
        }
    }

    // Must be declared before the Encoder: on an early return its destructor closes the GIF, and
    // giflib may still write to this vector while closing.
    std::vector<uint8_t> out;
    out.reserve(n / 2 + 1024);
    Encoder e;
    int err = 0;
    e.gif = EGifOpen(&out, write_output, &err);
    if (!e.gif) return gif_write_error(err);
    // Has to come before the screen descriptor, which writes the file header; the transparency
    // block below belongs to GIF89a.
    EGifSetGifVersion(e.gif, true);
    if (EGifPutScreenDesc(e.gif, int(img.width), int(img.height), 8, 0, map) == GIF_ERROR)
        return gif_write_error(e.gif->Error);
    if (any_transparent) {
        // Bit 0 of the first byte says that a transparent index follows in the last byte; the two
        // zeros between are the delay. giflib adds the length byte itself, which is why decode
        // finds the same fields one position later, in ext[1] and ext[4].
        const GifByteType gce[4] = {0x01, 0, 0, GifByteType(transparent)};
        if (EGifPutExtension(e.gif, GRAPHICS_EXT_FUNC_CODE, 4, gce) == GIF_ERROR) return gif_write_error(e.gif->Error);
    }
    // The graphic control block applies to the image that follows it, so it has to be written
    // before this. The null map makes the frame use the global palette.
    if (EGifPutImageDesc(e.gif, 0, 0, int(img.width), int(img.height), false, nullptr) == GIF_ERROR)
        return gif_write_error(e.gif->Error);
    for (uint32_t y = 0; y < img.height; ++y)
        if (EGifPutLine(e.gif, index.data() + size_t(y) * img.width, int(img.width)) == GIF_ERROR)
            return gif_write_error(e.gif->Error);
    // Closed explicitly, because the trailer must be in `out` before it is returned and the
    // destructor would discard an error.
    if (!e.close(err)) return gif_write_error(err);
    return out;
}

}  // namespace

Result<DecodedPicture> decode_gif(std::span<const uint8_t> bytes) {
    return catch_out_of_memory([&] { return decode(bytes); });
}

Result<std::vector<uint8_t>> encode_gif(const PixelBuffer& rgba) {
    return catch_out_of_memory([&] { return encode(rgba); });
}

}  // namespace bw
