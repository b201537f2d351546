// The picture of one shape or text box: premultiplied RGBA8 covering only the part of the
// page the object touches, with the page position of its top-left pixel.
#pragma once

#include <cstdint>
#include <vector>

namespace bw {

struct RenderedObject {
    std::vector<uint8_t> rgba;  // image_width × image_height × 4, premultiplied
    uint32_t image_width = 0, image_height = 0;  // both at least 1
    int32_t left = 0, top = 0;
};

}  // namespace bw
