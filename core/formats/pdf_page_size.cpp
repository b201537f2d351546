#include "core/formats/pdf_page_size.h"

#include <algorithm>
#include <cmath>

#include "core/formats/decoded_picture.h"

namespace bw {
namespace {

// A4 portrait in points, for pages without a usable area.
constexpr float kA4Width = 595.2756f, kA4Height = 841.8898f;
constexpr double kDegenerate = 1.0 / 4096.0;
// 144 pixels per inch.
constexpr float kMaxScale = 2.0f;

// The length the two spans share; NaN when a coordinate is NaN, so that the page is refused.
double overlap(double a0, double a1, double b0, double b1) {
    if (std::isnan(a0 + a1 + b0 + b1)) return a0 + a1 + b0 + b1;
    const double lo = std::max(std::min(a0, a1), std::min(b0, b1));
    const double hi = std::min(std::max(a0, a1), std::max(b0, b1));
    return hi > lo ? hi - lo : 0.0;
}

}  // namespace

std::optional<PdfPagePlan> pdf_page_pixels(const PdfPageGeometry& page) {
    const double dw = overlap(page.crop.x0, page.crop.x1, page.media.x0, page.media.x1);
    const double dh = overlap(page.crop.y0, page.crop.y1, page.media.y0, page.media.y1);
    float w, h;
    if (dw <= kDegenerate || dh <= kDegenerate) {
        w = kA4Width, h = kA4Height;
    } else {
        // A NaN stays NaN here and is refused below.
        w = float(dw) < 1.0f ? 1.0f : float(dw);
        h = float(dh) < 1.0f ? 1.0f : float(dh);
    }
    if (page.rotation == 90 || page.rotation == 270) std::swap(w, h);
    if (!std::isfinite(w) || !std::isfinite(h) || w < 1.0f || h < 1.0f) return std::nullopt;
    const float side = float(kPictureMaxSide), area = float(kPictureMaxArea);
    const float s = std::min({kMaxScale, side / w, side / h, std::sqrt(area / (w * h))});
    if (!(s > 0.0f)) return std::nullopt;
    PdfPagePlan plan;
    plan.width = uint32_t(w * s);
    plan.height = uint32_t(h * s);
    plan.scale = s;
    return plan;
}

std::vector<PdfPagePlan> plan_pdf_pages(std::span<const PdfPageGeometry> pages) {
    std::vector<PdfPagePlan> out;
    uint64_t total = 0;
    const size_t n = std::min(pages.size(), kPdfPagesConsidered);
    for (size_t i = 0; i < n; ++i) {
        std::optional<PdfPagePlan> plan = pdf_page_pixels(pages[i]);
        if (!plan) continue;
        total += uint64_t(plan->width) * plan->height;
        if (total > kPdfPixelBudget) break;
        plan->page = i;
        out.push_back(*plan);
    }
    return out;
}

}  // namespace bw
