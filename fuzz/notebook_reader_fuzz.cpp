// Loading a notebook from any bytes into a fresh document; a refusal must leave it untouched.
// Inputs that do not start like a ZIP file are taken as the text of "document.json" in a
// container that also holds two small images, so that the records, the layers, the page
// and the history are explored as well as the container. The seeds include hostile files
// whose layer lists go past what a load keeps.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    std::vector<uint8_t> wrapped;
    if (size < 4 || std::memcmp(data, "PK\3\4", 4) != 0) {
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
