#include "core/model/layer.h"

#include <cassert>

namespace bw {

LayerContent clone_layer_content(const LayerContent& content) {
    // Copying the variant shares the Cow handles of pixel content and copies shapes whole.
    return content;
}

Layer clone_layer(const Layer& layer) {
    return Layer{layer.name, clone_layer_content(layer.content), layer.id, layer.opacity, layer.visible};
}

std::vector<Layer> clone_layers(const std::vector<Layer>& layers) {
    std::vector<Layer> out;
    out.reserve(layers.size());
    for (const auto& l : layers) out.push_back(clone_layer(l));
    return out;
}

StrokeList& ink_strokes_mut(Layer& layer) {
    PixelContent* px = layer.pixels();
    assert(px && px->ink);
    return px->ink->make_unique();
}

PixelBuffer& layer_pixels_mut(PixelContent& content) { return content.pixels.make_unique(); }

}  // namespace bw
