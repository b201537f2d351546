/*
 * Layers are found by a linear search on their id, and the selection list and dirty tracking build
 * on those ids rather than on pointers or positions. The dirty state covers one layer at a time.
 */
#include "core/model/document.h"

#include <algorithm>

#include "core/base/tr.h"

namespace bw {

// {2, 3, 10, 8} and {5, 1, 12, 6} give {2, 1, 12, 8}. Empty rectangles get no special case: a
// default one pulls the corner to 0, 0.
DirtyRect join(const DirtyRect& a, const DirtyRect& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// The pointer goes into `layers`, so adding or removing layers can invalidate it.
Layer* Document::find_layer(LayerId id) {
    for (auto& l : layers)
        if (l.id == id) return &l;
    return nullptr;
}

const Layer* Document::find_layer(LayerId id) const {
    for (auto& l : layers)
        if (l.id == id) return &l;
    return nullptr;
}

std::optional<size_t> Document::layer_index(LayerId id) const {
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].id == id) return i;
    return std::nullopt;
}

void Document::mark_dirty(LayerId layer, const DirtyRect& rect) {
    if (dirty && dirty->layer == layer)
        dirty->rect = join(dirty->rect, rect);
    else
        dirty = LayerDirty{layer, rect};
}

std::vector<LayerId> selected_layer_ids(const Document& doc) {
    std::vector<LayerId> out;
    if (doc.current_layer) out.push_back(*doc.current_layer);
    for (LayerId id : doc.selected_layers) {
        if (std::find(out.begin(), out.end(), id) != out.end()) continue;
        if (!doc.find_layer(id)) continue;
        out.push_back(id);
    }
    return out;
}

void set_document_status(Document& doc, std::string text) { doc.message = std::move(text); }

std::string_view tool_name(Tool tool) {
    // Switches on the raw number, so these cases must follow the values of Tool; 0 and anything
    // above 11 give the default name.
    switch (static_cast<uint8_t>(tool)) {
        case 1: return tr("Seleção");
        case 2: return tr("Seta");
        case 3: return tr("Retângulo");
        case 4: return tr("Círculo");
        case 5: return tr("Reta");
        case 6: return tr("Linha");
        case 7: return tr("Polígono");
        case 8: return tr("Degradê");
        case 9: return tr("Texto");
        case 10: return tr("Conta-gotas");
        case 11: return tr("Borracha");
        default: return tr("Mover");
    }
}

}  // namespace bw
