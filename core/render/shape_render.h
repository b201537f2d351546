// Turns one shape object (arrow, rectangle, circle, straight line, polygon) into pixels;
// text boxes are handed to the text renderer. Nothing is cached: each call builds its
// paths, paints them into a picture covering the shape's bounds and returns it.
#pragma once

#include <cstdint>
#include <optional>

#include "core/model/objects.h"
#include "core/render/rendered_object.h"
#include "core/render/vector_path.h"

namespace bw {

// The object's picture within the page W × H (premultiplied, clipped to the page), or
// nothing when it draws nothing there: degenerate geometry, an unknown tool, a shape wholly
// outside the page or wider than 536,870,911 pixels. Safe on any thread for shapes.
std::optional<RenderedObject> render_object(const ShapeObject& object, uint32_t page_w, uint32_t page_h);

// The whole rectangle the object draws into, not cut to any page: its paths turned by its
// angle with the room its strokes take (a text box: its box turned about its centre);
// nothing when it draws nothing.
std::optional<RectF> shape_extent(const ShapeObject& object);

}  // namespace bw
