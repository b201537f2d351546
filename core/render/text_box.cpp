#include "core/render/text_box.h"

namespace bw {

std::optional<RenderedObject> render_text_box(const ShapeObject&, uint32_t, uint32_t) {
    return std::nullopt;  // text rendering arrives with the font module
}

std::pair<float, float> text_box_size(const ShapeObject&) { return {1.0f, 1.0f}; }

}  // namespace bw
