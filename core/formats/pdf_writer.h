// The one-page PDF export: a flattened picture drawn over a page of its own size at 96
// pixels per inch, with a grey soft mask carrying its alpha when it has transparency.
// Written as PDF 1.4 text and streams directly, with numbers formatted without the locale.
#pragma once

#include <cstdint>
#include <vector>

#include "core/base/pixel_buffer.h"
#include "core/base/result.h"

namespace bw {

// The file bytes: catalog, pages, page, content stream, image (Flate-compressed RGB) and,
// when any alpha is below 255, its soft mask; then the cross-reference table and trailer.
// Fails with "imagem vazia" for a picture without pixels, or with the out-of-memory text.
Result<std::vector<uint8_t>> write_pdf(const PixelBuffer& rgba);

}  // namespace bw
