#include "core/render/shape_render.h"

#include "core/render/text_box.h"

namespace bw {

std::optional<RenderedObject> render_object(const ShapeObject& object, uint32_t page_w, uint32_t page_h) {
    if (object.tool == Tool::Text) return render_text_box(object, page_w, page_h);
    return std::nullopt;  // shapes arrive with the vector renderer
}

}  // namespace bw
