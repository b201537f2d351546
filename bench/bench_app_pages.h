// Application states shared by the benchmarks that run commands and frames on a whole page.
#pragma once

#include <memory>
#include <utility>

#include "app/state/app_state.h"
#include "core/base/pixel_buffer.h"

namespace bw::bench {

// A state whose page has `pixels`' size and one layer "Fundo" holding them at (0, 0).
inline std::unique_ptr<AppState> one_layer_state(PixelBuffer pixels) {
    auto app = make_app_state(default_preferences());
    Document& doc = app->doc;
    doc.width = pixels.width;
    doc.height = pixels.height;
    Layer layer;
    layer.id = doc.new_layer_id();
    layer.name = "Fundo";
    layer.content = PixelContent{SharedPixels(std::move(pixels)), {}, {}, 0, 0};
    doc.layers.push_back(std::move(layer));
    return app;
}

}  // namespace bw::bench
