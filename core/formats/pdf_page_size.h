// Which pages of an opened PDF are drawn and at which pixel size: the visible page area in
// points, turned by the page's rotation, scaled to at most 144 pixels per inch within the
// picture limits, and a pixel budget over all pages. Drawing is left to the PDF import.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace bw {

inline constexpr size_t kPdfPagesConsidered = 40;
inline constexpr uint64_t kPdfPixelBudget = 360'000'000;

// A rectangle in PDF points, corners in either order.
struct PdfBox {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct PdfPageGeometry {
    PdfBox media, crop;
    int rotation = 0;  // degrees: 0, 90, 180 or 270
};

struct PdfPagePlan {
    size_t page = 0;  // index in the document
    uint32_t width = 0, height = 0;
    float scale = 0;  // pixels per point
};

// The size one page is drawn at, or nothing when it cannot be sized (a side not finite, or
// no positive scale). The area is the crop box clipped to the media box; an area of 1/4096
// point or less on a side is taken as an A4 portrait page.
std::optional<PdfPagePlan> pdf_page_pixels(const PdfPageGeometry& page);

// The pages to draw, in document order: of the first 40, those that can be sized, up to the
// first whose pixels would take the running total over 360,000,000. `page` indexes `pages`.
std::vector<PdfPagePlan> plan_pdf_pages(std::span<const PdfPageGeometry> pages);

}  // namespace bw
