// Layers: a named, visible, translucent level of the page holding either shared pixels
// (optionally with the image object or ink they were made from) or one shape.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/model/objects.h"

namespace bw {

using LayerId = uint64_t;

struct PixelContent {
    SharedPixels pixels;
    std::optional<Cow<ImageObject>> image;
    std::optional<InkObject> ink;
    int32_t x = 0, y = 0;  // page position of the buffer's top-left pixel
};

using LayerContent = std::variant<PixelContent, ShapeObject>;

struct Layer {
    std::string name;
    LayerContent content;
    LayerId id = 0;
    float opacity = 1.0f;
    bool visible = true;

    bool is_shape() const { return std::holds_alternative<ShapeObject>(content); }
    PixelContent* pixels() { return std::get_if<PixelContent>(&content); }
    const PixelContent* pixels() const { return std::get_if<PixelContent>(&content); }
    ShapeObject* shape() { return std::get_if<ShapeObject>(&content); }
    const ShapeObject* shape() const { return std::get_if<ShapeObject>(&content); }
};

// Shares pixel, image and ink handles; copies a shape whole.
LayerContent clone_layer_content(const LayerContent& content);
Layer clone_layer(const Layer& layer);
std::vector<Layer> clone_layers(const std::vector<Layer>& layers);

// Editable strokes of a pixel layer's ink, copied first when the list is shared.
// The layer must be a pixel layer with ink.
StrokeList& ink_strokes_mut(Layer& layer);

// Write access to a pixel layer's buffer, copying it first when shared.
PixelBuffer& layer_pixels_mut(PixelContent& content);

}  // namespace bw
