// Cheap 64-bit fingerprints of a document, compared within one run to tell whether anything
// changed since the last save: counters, layer records, the identities of shared pixel
// buffers and whole shape objects are hashed; pixels themselves never are.
#pragma once

#include <cstdint>

#include "core/model/document.h"

namespace bw {

// Over `revision`, the layers, `paint_revision` and the notebook settings.
uint64_t document_fingerprint(const Document& doc);

// Over the page size and the layer stack only (undo returns it to an earlier value).
uint64_t layers_fingerprint(const Document& doc);

// Over every field of the shape, its style included.
uint64_t shape_fingerprint(const ShapeObject& shape);

}  // namespace bw
