// Small layer fixtures shared by the render tests.
#pragma once

#include <cstring>

#include "core/model/document.h"

namespace bw::testing {

// A w × h pixel layer filled with one straight RGBA colour, at (x, y).
inline Layer filled_layer(LayerId id, uint32_t w, uint32_t h, Rgba c, int32_t x = 0, int32_t y = 0) {
    PixelBuffer p(w, h);
    for (size_t i = 0; i < p.pixel_count(); ++i) std::memcpy(p.data.data() + i * 4, c.data(), 4);
    Layer l;
    l.id = id;
    l.name = "Camada " + std::to_string(id);
    l.content = PixelContent{SharedPixels(std::move(p)), std::nullopt, std::nullopt, x, y};
    return l;
}

inline Layer shape_layer(LayerId id, ShapeObject s) {
    Layer l;
    l.id = id;
    l.content = std::move(s);
    return l;
}

inline Rgba pixel_of(const PixelBuffer& p, uint32_t x, uint32_t y) {
    const uint8_t* q = p.pixel(x, y);
    return {q[0], q[1], q[2], q[3]};
}

}  // namespace bw::testing
