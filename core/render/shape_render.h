// Turns one shape object (arrow, rectangle, circle, straight line, polygon) into pixels;
// text boxes are handed to the text renderer. Nothing is cached.
#pragma once

#include <cstdint>
#include <optional>

#include "core/model/objects.h"
#include "core/render/rendered_object.h"

namespace bw {

// The object's picture within the page W × H, or nothing when it draws nothing there.
std::optional<RenderedObject> render_object(const ShapeObject& object, uint32_t page_w, uint32_t page_h);

}  // namespace bw
