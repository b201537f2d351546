// Opens one PSD and exits, started by the import benchmark as a fresh process so that its peak
// resident memory is the opening's alone. "map": the file mapped, as the program opens it;
// "read": the whole file read into memory first, as it used to.
#include <cstring>
#include <vector>

#include "core/formats/file_read.h"
#include "core/formats/psd_import.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    // Each layer's canvas and its texture, as the program asks.
    constexpr uint64_t kBuffersPerLayer = 2;
    bw::Result<bw::PsdLayers> r = bw::fail("");
    if (std::strcmp(argv[1], "map") == 0) {
        r = bw::import_psd_file(argv[2], kBuffersPerLayer);
    } else {
        bw::Result<std::vector<uint8_t>> bytes = bw::read_file_bytes(argv[2]);
        if (!bytes) return 1;
        r = bw::import_psd_layers(*bytes, kBuffersPerLayer);
    }
    return r && !r->layers.empty() ? 0 : 1;
}
