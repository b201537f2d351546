#include "core/formats/pdf_import.h"

#include <algorithm>
#include <limits>
#include <cmath>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include "core/base/numeric.h"
#include "core/formats/decoded_picture.h"

namespace bw {
namespace {

// Pages this small or smaller have no usable box: they are taken as A4 portrait.
constexpr float kDegenerate = 1.0f / 4096.0f;
constexpr float kA4Width = 595.2756f, kA4Height = 841.8898f;
constexpr float kMaxScale = 2.0f;  // 144 pixels per inch

// The renderer's complaints about damaged files are not the user's business.
void quiet(const std::string&, void*) {}

// Width and height in points of the crop box clipped to the media box.
std::pair<float, float> page_points(const poppler::page& page) {
    const poppler::rectf media = page.page_rect(poppler::media_box);
    const poppler::rectf crop = page.page_rect(poppler::crop_box);
    const double w = std::max(0.0, std::min(crop.right(), media.right()) - std::max(crop.left(), media.left()));
    const double h = std::max(0.0, std::min(crop.bottom(), media.bottom()) - std::max(crop.top(), media.top()));
    float fw = static_cast<float>(w), fh = static_cast<float>(h);
    if (!(fw > kDegenerate) || !(fh > kDegenerate)) return {kA4Width, kA4Height};
    return {std::max(fw, 1.0f), std::max(fh, 1.0f)};
}

// The rendered page as straight RGBA8; the white paper leaves no pixel transparent.
std::optional<PixelBuffer> picture_of(const poppler::image& img) {
    const int w = img.width(), h = img.height();
    if (w <= 0 || h <= 0 || w > int(kPictureMaxSide) || h > int(kPictureMaxSide) ||
        uint64_t(w) * uint64_t(h) > kPictureMaxArea || img.format() != poppler::image::format_argb32)
        return std::nullopt;
    PixelBuffer out(static_cast<uint32_t>(w), static_cast<uint32_t>(h));
    const char* data = img.const_data();
    const size_t stride = static_cast<size_t>(img.bytes_per_row());
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint8_t*>(data + stride * size_t(y));
        uint8_t* q = out.pixel(0, uint32_t(y));
        for (int x = 0; x < w; ++x, row += 4, q += 4) {
            // 32-bit 0xAARRGGBB words in the machine's order: B, G, R, A in memory here.
            q[0] = row[2];
            q[1] = row[1];
            q[2] = row[0];
            q[3] = 255;
        }
    }
    return out;
}

Result<std::vector<PixelBuffer>> draw_pages(const std::vector<uint8_t>& bytes) {
    poppler::set_debug_error_function(quiet, nullptr);
    std::unique_ptr<poppler::document> doc(poppler::document::load_from_raw_data(
        reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size())));
    if (!doc) return fail("PDF inválido ou protegido por senha (Invalid)");
    // The renderer tells only that a password is wanted, not why decryption failed.
    if (doc->is_locked()) return fail("PDF inválido ou protegido por senha (Decryption(PasswordProtected))");

    poppler::page_renderer renderer;
    renderer.set_image_format(poppler::image::format_argb32);
    renderer.set_paper_color(0xFFFFFFFF);
    renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
    renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);

    std::vector<PixelBuffer> pictures;
    uint64_t total = 0;
    const int pages = std::min<int>(doc->pages(), int(kPdfMaxPages));
    for (int i = 0; i < pages; ++i) {
        std::unique_ptr<poppler::page> page(doc->create_page(i));
        if (!page) continue;
        auto [w, h] = page_points(*page);
        const poppler::page::orientation_enum turn = page->orientation();
        if (turn == poppler::page::landscape || turn == poppler::page::seascape) std::swap(w, h);
        const std::optional<PdfPageSize> size = pdf_page_pixels(w, h);
        if (!size) continue;
        total += uint64_t(size->width) * size->height;
        if (total > kPdfPixelBudget) break;
        const double dpi = 72.0 * static_cast<double>(size->scale);
        const poppler::image img =
            renderer.render_page(page.get(), dpi, dpi, 0, 0, int(size->width), int(size->height));
        if (std::optional<PixelBuffer> picture = picture_of(img)) pictures.push_back(std::move(*picture));
    }
    if (pictures.empty()) return fail("o PDF não tem páginas que possam ser lidas");
    return pictures;
}

}  // namespace

std::optional<PdfPageSize> pdf_page_pixels(float w, float h) {
    if (!std::isfinite(w) || !std::isfinite(h) || w < 1.0f || h < 1.0f) return std::nullopt;
    const float side = static_cast<float>(kPictureMaxSide);
    const float s = std::min({kMaxScale, side / w, side / h, std::sqrt(static_cast<float>(kPictureMaxArea) / (w * h))});
    if (!(s > 0.0f)) return std::nullopt;
    PdfPageSize out;
    out.scale = s;
    out.width = sat_cast<uint32_t>(std::trunc(w * s));
    out.height = sat_cast<uint32_t>(std::trunc(h * s));
    return out;
}

Result<std::vector<PixelBuffer>> import_pdf_pages(std::vector<uint8_t> bytes) {
    if (bytes.size() > size_t(std::numeric_limits<int>::max())) return fail("PDF inválido ou protegido por senha (Invalid)");
    try {
        return draw_pages(bytes);
    } catch (const std::bad_alloc&) {
        return fail(kOutOfMemoryText);
    } catch (...) {
        return fail("este PDF usa recursos que ainda não são suportados");
    }
}

}  // namespace bw
