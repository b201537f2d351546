// Text boxes: layout, size and rendering of a shape object made with the text tool.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "core/model/objects.h"
#include "core/render/rendered_object.h"

namespace bw {

// The box's picture within the page W × H, or nothing.
std::optional<RenderedObject> render_text_box(const ShapeObject& box, uint32_t page_w, uint32_t page_h);

// Width and height of the whole box, each at least 1.
std::pair<float, float> text_box_size(const ShapeObject& box);

}  // namespace bw
