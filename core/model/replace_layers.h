// Replacing a document's whole content at once (a new document, a file opened into a tab, a
// notebook loaded): the layer stack and page size change and every history-like state goes.
#pragma once

#include <cstdint>
#include <vector>

#include "core/model/document.h"

namespace bw {

// Installs `layers` and the page size as an image page (not a notebook, no save anchor, no
// origin or pending shift), counts a revision and clears histories, selections and gestures.
// Leaves the current layer, the id counter, the paper colours and the message alone.
void replace_layers(Document& doc, std::vector<Layer> layers, uint32_t width, uint32_t height);

}  // namespace bw
