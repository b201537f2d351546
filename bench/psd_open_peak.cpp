// Opens one PSD and prints its peak resident memory in KiB, started by the import benchmark as a
// fresh process so that the peak is the opening's alone. "map": the file mapped, as the program
// opens it; "read": the whole file read into memory first, as it used to.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/base/available_memory.h"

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
    if (!r || r->layers.empty()) return 1;
    // The peak of this process's own memory: a spawned child's ru_maxrss may carry its
    // parent's.
    std::ifstream in("/proc/self/status");
    const std::string status((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::printf("%llu\n", static_cast<unsigned long long>(bw::kib_field_in(status, "VmHWM").value_or(0) / 1024));
    return 0;
}
