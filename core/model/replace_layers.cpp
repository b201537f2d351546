/*
 * Installs a new layer stack and page size, then calls reset_document_state, because kept undo
 * steps would bring the old layers back over it.
 */
#include "core/model/replace_layers.h"

#include "core/model/undo_history.h"

namespace bw {

void replace_layers(Document& doc, std::vector<Layer> layers, uint32_t width, uint32_t height) {
    doc.layers = std::move(layers);
    doc.width = width;
    doc.height = height;
    doc.notebook = false;
    doc.save_anchor.reset();
    doc.pending_shift_x = doc.pending_shift_y = 0;
    doc.origin_x = doc.origin_y = 0;
    ++doc.revision;
    reset_document_state(doc);
}

}  // namespace bw
