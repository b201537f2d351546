// The PSD import on any bytes: the structure, then every layer's pixels (or the merged
// image) and the flattened picture. Canvases whose layers would take more than 64 million
// pixels are only parsed, so that one input stays within the fuzzer's memory limit; the
// layer budget itself is checked by the tests.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/formats/psd_import.h"
#include "core/formats/psd_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    bw::Result<bw::PsdFile> file = bw::parse_psd(bytes);
    if (!file) return 0;
    const uint64_t layers = file->layers.empty() ? 1 : file->layers.size();
    if (layers * file->width * file->height > 64'000'000) return 0;
    bw::Result<bw::PsdLayers> psd = bw::import_psd_layers(bytes);
    if (psd) (void)bw::flatten_psd_layers(*psd);
    return 0;
}
