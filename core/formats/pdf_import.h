// Opening a PDF: its first pages drawn as pictures by the PDF page renderer (poppler), at up
// to 2 pixels per point on white, within the picture limits and a pixel budget for the whole
// file. Which pages, at which size and under which limits is decided here.
#pragma once

#include <cstdint>
#include <vector>

#include "core/base/pixel_buffer.h"
#include "core/base/result.h"

namespace bw {

inline constexpr size_t kPdfMaxPages = 40;
inline constexpr uint64_t kPdfPixelBudget = 360'000'000;

// The size in pixels a page of w × h points (already turned by its rotation) is drawn at:
// the scale is the smallest of 2, 16384 ÷ w, 16384 ÷ h and √(120,000,000 ÷ (w × h)), each
// side truncated. Nothing for a size that is not finite or below 1 point.
struct PdfPageSize {
    uint32_t width = 0, height = 0;
    float scale = 0;  // pixels per point
};
std::optional<PdfPageSize> pdf_page_pixels(float w, float h);

// The pictures of the file's pages in page order (opaque RGBA8), at most the first 40 and
// 360,000,000 pixels in all. Fails with "PDF inválido ou protegido por senha ({kind})",
// "o PDF não tem páginas que possam ser lidas" or "este PDF usa recursos que ainda não são
// suportados" (texts in Portuguese in every language).
Result<std::vector<PixelBuffer>> import_pdf_pages(std::vector<uint8_t> bytes);

}  // namespace bw
