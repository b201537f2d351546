#include "core/formats/pdf_import.h"

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-global.h>
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>

#include <climits>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <new>

#include "core/formats/decoded_picture.h"
#include "core/formats/pdf_page_size.h"

namespace bw {
namespace {

// The renderer reports every oddity of a file on the standard error; what matters reaches
// the user through the result.
void quiet(const std::string&, void*) {}

int rotation_of(poppler::page::orientation_enum o) {
    switch (o) {
        case poppler::page::landscape: return 90;
        case poppler::page::upside_down: return 180;
        case poppler::page::seascape: return 270;
        default: return 0;
    }
}

PdfBox box_of(const poppler::rectf& r) { return PdfBox{r.left(), r.top(), r.right(), r.bottom()}; }

// The rendered page (premultiplied ARGB32 in native order, on opaque white) as RGBA on a
// white canvas of the planned size: whatever the renderer drew outside it is cut off, and
// what it left out stays white.
PixelBuffer to_rgba(const poppler::image& img, uint32_t w, uint32_t h) {
    PixelBuffer out(w, h);
    std::memset(out.data.data(), 0xFF, out.data.size());
    const uint32_t cw = std::min<uint32_t>(w, uint32_t(std::max(img.width(), 0)));
    const uint32_t ch = std::min<uint32_t>(h, uint32_t(std::max(img.height(), 0)));
    const uint8_t* src = reinterpret_cast<const uint8_t*>(img.const_data());
    const size_t stride = size_t(img.bytes_per_row());
    for (uint32_t y = 0; y < ch; ++y) {
        const uint32_t* s = reinterpret_cast<const uint32_t*>(src + y * stride);
        uint8_t* d = out.pixel(0, y);
        for (uint32_t x = 0; x < cw; ++x, d += 4) {
            const uint32_t argb = s[x];
            // Every pixel lies over the opaque paper, so premultiplied and straight agree.
            d[0] = uint8_t(argb >> 16), d[1] = uint8_t(argb >> 8), d[2] = uint8_t(argb), d[3] = 255;
        }
    }
    return out;
}

Result<std::vector<PixelBuffer>> render_pages(const std::vector<uint8_t>& bytes) {
    static std::once_flag quiet_once;
    std::call_once(quiet_once, [] { poppler::set_debug_error_function(quiet, nullptr); });

    if (bytes.size() > size_t(INT_MAX)) return fail("PDF inválido ou protegido por senha (Invalid)");
    std::unique_ptr<poppler::document> doc(
        poppler::document::load_from_raw_data(reinterpret_cast<const char*>(bytes.data()), int(bytes.size())));
    // The renderer tells only whether a file could be read and whether it stays locked
    // without a password.
    if (!doc) return fail("PDF inválido ou protegido por senha (Invalid)");
    if (doc->is_locked()) return fail("PDF inválido ou protegido por senha (Decryption(PasswordProtected))");

    const int count = std::max(doc->pages(), 0);
    const size_t considered = std::min<size_t>(size_t(count), kPdfPagesConsidered);
    std::vector<std::unique_ptr<poppler::page>> pages(considered);
    std::vector<PdfPageGeometry> geometry(considered);
    for (size_t i = 0; i < considered; ++i) {
        pages[i].reset(doc->create_page(int(i)));
        if (!pages[i]) {
            // A page that cannot be read is given no finite size, so that it is skipped.
            const double inf = std::numeric_limits<double>::infinity();
            geometry[i].media = geometry[i].crop = PdfBox{0, 0, inf, inf};
            continue;
        }
        geometry[i].media = box_of(pages[i]->page_rect(poppler::media_box));
        geometry[i].crop = box_of(pages[i]->page_rect(poppler::crop_box));
        geometry[i].rotation = rotation_of(pages[i]->orientation());
    }

    poppler::page_renderer renderer;
    renderer.set_paper_color(0xFFFFFFFF);
    renderer.set_image_format(poppler::image::format_argb32);
    renderer.set_render_hints(poppler::page_renderer::antialiasing | poppler::page_renderer::text_antialiasing);

    std::vector<PixelBuffer> out;
    for (const PdfPagePlan& plan : plan_pdf_pages(geometry)) {
        if (plan.width == 0 || plan.height == 0) continue;
        const double dpi = 72.0 * double(plan.scale);
        const poppler::image img =
            renderer.render_page(pages[plan.page].get(), dpi, dpi, 0, 0, int(plan.width), int(plan.height));
        if (!img.is_valid() || img.format() != poppler::image::format_argb32) continue;
        if (!check_picture_size(plan.width, plan.height)) continue;
        out.push_back(to_rgba(img, plan.width, plan.height));
    }
    if (out.empty()) return fail("o PDF não tem páginas que possam ser lidas");
    return out;
}

}  // namespace

Result<std::vector<PixelBuffer>> import_pdf(std::vector<uint8_t> bytes) {
    try {
        return render_pages(bytes);
    } catch (const std::bad_alloc&) {
        return fail(kOutOfMemoryText);
    } catch (const std::exception&) {
        return fail("este PDF usa recursos que ainda não são suportados");
    }
}

}  // namespace bw
