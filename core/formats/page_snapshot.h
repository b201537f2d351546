// The page the export writers receive: an owned copy of the layer list (pixel buffers
// shared, not copied; bottom layer first) and the page size. It has the form of the page
// inside a document, so the same flattening serves both.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/base/pixel_buffer.h"
#include "core/model/layer.h"
#include "core/render/flatten.h"

namespace bw {

struct PageSnapshot {
    std::vector<Layer> layers;  // bottom first
    uint32_t width = 0, height = 0;
};

// The visible layers composed into one straight RGBA8 image of the page size; nothing when
// the page has no pixels or is wider than 536,870,911.
inline std::optional<PixelBuffer> composite_page(const PageSnapshot& page) {
    return flatten_layers(page.layers, page.width, page.height);
}

}  // namespace bw
