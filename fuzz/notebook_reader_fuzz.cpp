// Loading a notebook from any bytes into a fresh document; a refusal must leave it untouched.
// Inputs that start like a PNG file are taken as an image entry: the notebook decoder must
// give exactly what the general PNG decoder gives whenever it takes the file at all, and a
// notebook whose one layer is that entry is loaded. Inputs that do not start like a ZIP file
// are taken as the text of "document.json" in a container that also holds two small images,
// so that the records, the layers, the page and the history are explored as well as the
// container. The seeds include hostile files whose layer lists go past what a load keeps.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "core/formats/notebook_png_decode.h"
#include "core/formats/notebook_reader.h"
#include "core/formats/png_codec.h"
#include "tests/formats/zip_craft.h"

namespace {

std::vector<uint8_t> picture(uint32_t w, uint32_t h, uint8_t shade) {
    bw::PixelBuffer p(w, h);
    for (size_t i = 0; i < p.data.size(); ++i) p.data[i] = uint8_t(shade + i);
    return *bw::encode_png_export(p);
}

std::vector<uint8_t> wrap_document(std::span<const uint8_t> json) {
    static const std::vector<uint8_t> a = picture(6, 4, 10), b = picture(3, 3, 200);
    bw::ZipCraft z;
    z.add("mimetype", bw::bytes_of("application/vnd.brushwright.notebook"));
    z.add("images/00000000000000a1.png", a);
    z.add("images/00000000000000b2.png", b);
    z.add("document.json", std::vector<uint8_t>(json.begin(), json.end()));
    return z.build();
}

std::vector<uint8_t> wrap_image(std::span<const uint8_t> png) {
    bw::ZipCraft z;
    z.add("mimetype", bw::bytes_of("application/vnd.brushwright.notebook"));
    z.add("images/00000000000000c3.png", std::vector<uint8_t>(png.begin(), png.end()));
    z.add("document.json", bw::bytes_of(R"({"format": "bwnb", "version": 1, "page": {"kind": "notebook"}, )"
                                        R"("layers": [{"name": "L", "object": {"type": "image", "pos": [0, 0], )"
                                        R"("file": "images/00000000000000c3.png"}}]})"));
    return z.build();
}

void compare_png_decoders(std::span<const uint8_t> png) {
    const std::optional<bw::PixelBuffer> fast = bw::decode_notebook_png_fast(png);
    if (!fast) return;
    const bw::Result<bw::DecodedPicture> general = bw::decode_png(png);
    if (!general || general->pixels.width != fast->width || general->pixels.height != fast->height ||
        general->pixels.data != fast->data)
        std::abort();
    if (bw::decode_notebook_png_fast(png, bw::PngUnfilter::Scalar)->data != fast->data) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static constexpr uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::span<const uint8_t> bytes(data, size);
    std::vector<uint8_t> wrapped;
    if (size >= 8 && std::memcmp(data, kPng, 8) == 0) {
        compare_png_decoders(bytes);
        wrapped = wrap_image(bytes);
        bytes = wrapped;
    } else if (size < 4 || std::memcmp(data, "PK\3\4", 4) != 0) {
        wrapped = wrap_document(bytes);
        bytes = wrapped;
    }
    bw::Document doc;
    // The memory of a machine with 2 GiB available: what a load may take stays within the
    // fuzzer's memory limit.
    bw::Result<bw::NotebookViewState> r = bw::read_notebook_container(doc, bytes, uint64_t(1) << 30);
    if (!r && (!doc.layers.empty() || doc.revision != 0 || doc.message)) std::abort();
    return 0;
}
