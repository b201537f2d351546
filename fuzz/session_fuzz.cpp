// The session file reader on any bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/formats/session_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)bw::read_session(std::span<const uint8_t>(data, size));
    return 0;
}
