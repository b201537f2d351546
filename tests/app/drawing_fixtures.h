// A state with a small page and named solid layers, for the layer command and drawing tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/state/app_state.h"
#include "render/test_layers.h"

namespace bw::testing {

struct LayerSpec {
    std::string name;
    Rgba colour;
    uint32_t w = 0, h = 0;  // 0: the page size
    int32_t x = 0, y = 0;
    bool visible = true;
};

// A w × h page holding the layers bottom first, ids 2, 3, … in that order (the next new id
// is one more than the last), no current layer.
inline std::unique_ptr<AppState> state_with_layers(uint32_t w, uint32_t h, const std::vector<LayerSpec>& specs) {
    auto app = make_app_state(default_preferences());
    Document& doc = app->doc;
    doc.width = w;
    doc.height = h;
    for (const LayerSpec& s : specs) {
        Layer l = filled_layer(doc.new_layer_id(), s.w ? s.w : w, s.h ? s.h : h, s.colour, s.x, s.y);
        l.name = s.name;
        l.visible = s.visible;
        doc.layers.push_back(std::move(l));
    }
    return app;
}

inline LayerId id_of(const AppState& app, const std::string& name) {
    for (const Layer& l : app.doc.layers)
        if (l.name == name) return l.id;
    return 0;
}

inline std::vector<std::string> layer_names(const AppState& app) {
    std::vector<std::string> out;
    for (const Layer& l : app.doc.layers) out.push_back(l.name);
    return out;
}

// A page-sized mask selecting the rectangle x0, y0 – x1, y1 (exclusive) with `value`.
inline SelectionMask rect_selection(uint32_t w, uint32_t h, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1,
                                    uint8_t value = 255) {
    SelectionMask m;
    m.width = w;
    m.height = h;
    m.mask.assign(size_t{w} * h, 0);
    for (uint32_t y = y0; y < y1; ++y)
        for (uint32_t x = x0; x < x1; ++x) m.mask[size_t{y} * w + x] = value;
    m.x0 = static_cast<int32_t>(x0);
    m.y0 = static_cast<int32_t>(y0);
    m.x1 = static_cast<int32_t>(x1);
    m.y1 = static_cast<int32_t>(y1);
    return m;
}

}  // namespace bw::testing
