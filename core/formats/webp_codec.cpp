/*
 * Both directions run in the unnamed namespace, and the two public functions only wrap them in
 * catch_out_of_memory. Decoding probes the header, checks the size, allocates one pixel buffer and
 * lets either the animation decoder or the still decoder fill it; the orientation is read last, by
 * a separate pass over the container. Encoding sets up a configuration, a picture and a memory
 * writer, then copies the writer's bytes out before they are freed. No state outlives a call.
 */
#include "core/formats/webp_codec.h"

#include <webp/decode.h>
#include <webp/demux.h>
#include <webp/encode.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/formats/picture_orientation.h"

namespace bw {
namespace {

const char* status_text(VP8StatusCode s) {
    switch (s) {
        case VP8_STATUS_OUT_OF_MEMORY: return "memória insuficiente";
        case VP8_STATUS_INVALID_PARAM: return "parâmetro inválido";
        case VP8_STATUS_BITSTREAM_ERROR: return "dados danificados";
        case VP8_STATUS_UNSUPPORTED_FEATURE: return "recurso não suportado";
        case VP8_STATUS_NOT_ENOUGH_DATA: return "arquivo incompleto";
        default: return "erro desconhecido";
    }
}

Error webp_error(const char* what) { return fail(std::string("WebP inválido: ") + what); }

// Deleters for unique_ptr, so that each early return below still frees the libwebp object.
struct DemuxFree {
    void operator()(WebPDemuxer* d) const { WebPDemuxDelete(d); }
};
struct AnimFree {
    void operator()(WebPAnimDecoder* d) const { WebPAnimDecoderDelete(d); }
};

// Falls back to 1, the EXIF value for an upright picture, when the container can't be demuxed or
// holds no EXIF chunk, so missing metadata never fails a decode.
uint8_t read_orientation(const WebPData& data) {
    std::unique_ptr<WebPDemuxer, DemuxFree> demux(WebPDemux(&data));
    if (!demux) return 1;
    uint8_t o = 1;
    WebPChunkIterator it;
    // Chunk numbers start at 1 in libwebp. The iterator is released only after a successful
    // lookup, and after its bytes have been read.
    if (WebPDemuxGetChunk(demux.get(), "EXIF", 1, &it)) {
        o = exif_orientation({it.chunk.bytes, it.chunk.size});
        WebPDemuxReleaseChunkIterator(&it);
    }
    return o;
}

Result<DecodedPicture> decode(std::span<const uint8_t> bytes) {
    // Reads just the header, which gives the size needed by the checks that must come before the
    // allocation.
    WebPBitstreamFeatures f;
    if (VP8StatusCode s = WebPGetFeatures(bytes.data(), bytes.size(), &f); s != VP8_STATUS_OK)
        return webp_error(status_text(s));
    // A negative size counts as 0 here; cast directly, -1 would become 18446744073709551615.
    if (auto s = check_picture_size(uint64_t(f.width < 0 ? 0 : f.width), uint64_t(f.height < 0 ? 0 : f.height)); !s)
        return std::move(s).take_error();
    if (auto s = check_pixel_memory(uint64_t(f.width), uint64_t(f.height)); !s) return std::move(s).take_error();
    // Borrows the caller's bytes without copying them, so they must stay alive while the decoder
    // and the demuxer use them.
    const WebPData data{bytes.data(), bytes.size()};
    DecodedPicture out;
    out.pixels = PixelBuffer(uint32_t(f.width), uint32_t(f.height));
    PixelBuffer& px = out.pixels;
    if (f.has_animation) {
        WebPAnimDecoderOptions opt;
        if (!WebPAnimDecoderOptionsInit(&opt)) return webp_error("versão da biblioteca");
        opt.color_mode = MODE_RGBA;
        opt.use_threads = 0;
        std::unique_ptr<WebPAnimDecoder, AnimFree> dec(WebPAnimDecoderNew(&data, &opt));
        if (!dec) return webp_error("animação danificada");
        WebPAnimInfo info;
        // The copy below takes its length from the pixel buffer, so a canvas of another size would
        // make it read past the frame or leave pixels unfilled.
        if (!WebPAnimDecoderGetInfo(dec.get(), &info) || info.canvas_width != px.width ||
            info.canvas_height != px.height)
            return webp_error("animação danificada");
        uint8_t* frame = nullptr;
        int timestamp = 0;
        if (!WebPAnimDecoderGetNext(dec.get(), &frame, &timestamp) || !frame) return webp_error("animação danificada");
        // The frame belongs to the decoder and goes away with it, hence the copy while `dec` is
        // still in scope.
        std::memcpy(px.data.data(), frame, px.data.size());
    } else {
        WebPDecoderConfig config;
        if (!WebPInitDecoderConfig(&config)) return webp_error("versão da biblioteca");
        config.output.colorspace = MODE_RGBA;  // straight alpha
        // libwebp writes straight into the pixel buffer and neither allocates nor frees it. Rows
        // are packed at 4 bytes a pixel, so a width of 100 gives a stride of 400.
        config.output.is_external_memory = 1;
        config.output.u.RGBA.rgba = px.data.data();
        config.output.u.RGBA.stride = int(px.width) * 4;
        config.output.u.RGBA.size = px.data.size();
        const VP8StatusCode s = WebPDecode(bytes.data(), bytes.size(), &config);
        // Comes before the status test so that success and failure both release what the library
        // holds; the external pixels are left alone.
        WebPFreeDecBuffer(&config.output);
        if (s != VP8_STATUS_OK) return webp_error(status_text(s));
    }
    out.orientation = read_orientation(data);
    return out;
}

const char* encode_error_text(WebPEncodingError e) {
    switch (e) {
        case VP8_ENC_ERROR_OUT_OF_MEMORY:
        case VP8_ENC_ERROR_BITSTREAM_OUT_OF_MEMORY: return "memória insuficiente";
        case VP8_ENC_ERROR_BAD_DIMENSION: return "tamanho inválido";
        case VP8_ENC_ERROR_FILE_TOO_BIG: return "arquivo grande demais";
        default: return "erro do codificador";
    }
}

Result<std::vector<uint8_t>> encode(const PixelBuffer& img) {
    if (img.empty() || !img.valid()) return fail("imagem vazia");
    // Also keeps the int conversions below in range: the widest row is 16383 * 4 = 65532 bytes.
    if (img.width > WEBP_MAX_DIMENSION || img.height > WEBP_MAX_DIMENSION)
        return fail("imagem grande demais para WebP (limite de 16383 px por lado)");
    WebPConfig config;
    // The library's simple lossless call uses the default preset at quality 70.
    if (!WebPConfigPreset(&config, WEBP_PRESET_DEFAULT, 70.f)) return fail("falha ao gravar WebP: versão da biblioteca");
    // Must follow the preset call, which fills in the whole configuration. In lossless mode the
    // quality of 70 sets the compression effort, not a loss.
    config.lossless = 1;
    WebPPicture pic;
    if (!WebPPictureInit(&pic)) return fail("falha ao gravar WebP: versão da biblioteca");
    // Makes the import below fill the ARGB plane; going through YUV would lose colour before the
    // lossless encoder saw it.
    pic.use_argb = 1;
    pic.width = int(img.width);
    pic.height = int(img.height);
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    pic.writer = WebPMemoryWrite;
    pic.custom_ptr = &writer;
    // Declared after `pic` and `writer`, so it runs before they go out of scope, on each return
    // from here on. Both were initialised above, so freeing them works even if nothing was
    // allocated.
    struct Cleanup {
        WebPPicture& pic;
        WebPMemoryWriter& writer;
        ~Cleanup() {
            WebPPictureFree(&pic);
            WebPMemoryWriterClear(&writer);
        }
    } cleanup{pic, writer};
    if (!WebPPictureImportRGBA(&pic, img.data.data(), int(img.width) * 4)) return fail(kOutOfMemoryText);
    if (!WebPEncode(&config, &pic)) return fail(std::string("falha ao gravar WebP: ") + encode_error_text(pic.error_code));
    // The returned vector is built before the cleanup frees the writer's memory.
    return std::vector<uint8_t>(writer.mem, writer.mem + writer.size);
}

}  // namespace

Result<DecodedPicture> decode_webp(std::span<const uint8_t> bytes) {
    return catch_out_of_memory([&] { return decode(bytes); });
}

Result<std::vector<uint8_t>> encode_webp_lossless(const PixelBuffer& rgba) {
    return catch_out_of_memory([&] { return encode(rgba); });
}

}  // namespace bw
