// The program's connection to the clipboard: opened by the first clipboard command and kept
// for the run, with the picture of the program's last image copy, so that pasting it back
// while it is still on the clipboard shares the pixels without decoding or copying them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "app/platform/clipboard.h"
#include "core/base/pixel_buffer.h"

namespace bw {

struct ClipboardConnection {
    std::shared_ptr<platform::Clipboard> port;  // none until the first clipboard command
    uint64_t own_offer = 0;                      // the id of the last image copy, 0: none
    std::optional<SharedPixels> own_image;  // its pixels, dropped once another owner took over
};

}  // namespace bw
