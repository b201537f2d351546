/*
 * Builds the page that an export writes and encodes it as the bytes of one file format. For a
 * notebook, the area is worked out first and passed to the page builder, which shifts copies of
 * the layers into it; an image document's page takes its layers and size as they are. Either page
 * then goes to the encoder, which hands PSD the layer list and flattens the page for the other
 * formats. The document is only read, and failures come back as a Result.
 */
#include "core/formats/page_export.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/base/numeric.h"
#include "core/base/tr.h"
#include "core/formats/bmp_codec.h"
#include "core/formats/decoded_picture.h"
#include "core/formats/gif_codec.h"
#include "core/formats/icns_writer.h"
#include "core/formats/ico_writer.h"
#include "core/formats/jpeg_codec.h"
#include "core/formats/pdf_writer.h"
#include "core/formats/png_codec.h"
#include "core/formats/psd_writer.h"
#include "core/formats/tiff_codec.h"
#include "core/formats/webp_codec.h"
#include "core/render/layer_ops.h"

namespace bw {
namespace {

constexpr int64_t kAreaMargin = 128;
constexpr int64_t kAreaStep = 32;

// Integer division truncates towards zero, so negative values are biased to round away from it: -1
// gives -32, -32 stays -32 and -33 gives -64. Plain division would turn -1 into 0 and leave that
// content outside the area.
int64_t floor_to_step(int64_t v) { return v >= 0 ? v / kAreaStep * kAreaStep : -((-v + kAreaStep - 1) / kAreaStep) * kAreaStep; }

// (extent + 2 × margin) rounded up to the step; saturates rather than wraps.
int64_t area_side(int64_t max, int64_t origin) {
    // Long double keeps the subtraction from overflowing when the content lies extremely far out.
    // With max 100 and origin 0 the span is 100 + 256 + 31 = 387, which the mask below cuts to
    // 384.
    const long double span = static_cast<long double>(max) - static_cast<long double>(origin) + 2 * kAreaMargin + kAreaStep - 1;
    if (span >= static_cast<long double>(std::numeric_limits<int64_t>::max())) return std::numeric_limits<int64_t>::max();
    // Clearing the low bits rounds down to a multiple only because the step is a power of two;
    // another kind of step would need a division here.
    return static_cast<int64_t>(span) & ~int64_t{kAreaStep - 1};
}

// Serves the encoders that take nothing but the flattened image. JPEG also needs a quality, so it
// does its own flattening in encode_page.
Result<std::vector<uint8_t>> composed(const PageSnapshot& page, Result<std::vector<uint8_t>> (*encode)(const PixelBuffer&)) {
    std::optional<PixelBuffer> image = composite_page(page);
    if (!image) return fail("imagem vazia");
    return encode(*image);
}

}  // namespace

// The match is exact: "PNG" or ".png" gives nothing, so the caller must lower the case and drop
// the dot first.
std::optional<ExportFormat> export_format_from_extension(std::string_view e) {
    if (e == "psd") return ExportFormat::Psd;
    if (e == "pdf") return ExportFormat::Pdf;
    if (e == "jpg" || e == "jpeg") return ExportFormat::Jpeg;
    if (e == "png") return ExportFormat::Png;
    if (e == "bmp") return ExportFormat::Bmp;
    if (e == "tif" || e == "tiff") return ExportFormat::Tiff;
    if (e == "webp") return ExportFormat::Webp;
    if (e == "gif") return ExportFormat::Gif;
    if (e == "ico") return ExportFormat::Ico;
    if (e == "icns") return ExportFormat::Icns;
    return std::nullopt;
}

bool export_keeps_page(ExportFormat format) {
    switch (format) {
        case ExportFormat::Psd:
        case ExportFormat::Pdf:
        case ExportFormat::Png:
        case ExportFormat::Bmp:
        case ExportFormat::Tiff:
        case ExportFormat::Webp:
            return true;
        case ExportFormat::Jpeg:
        case ExportFormat::Gif:
        case ExportFormat::Ico:
        case ExportFormat::Icns:
            return false;
    }
    return false;
}

Result<ExportArea> notebook_export_area(const Document& doc) {
    bool any = false;
    // These bounds stand when no layer has content: an empty notebook gives 1 + 256 rounded up, a
    // 288 by 288 picture.
    int64_t minx = 0, miny = 0, maxx = 1, maxy = 1;
    for (const Layer& layer : doc.layers) {
        const std::optional<ContentBounds> b = layer_content_bounds(doc, layer);
        if (!b) continue;
        if (!any) {
            minx = b->x0, miny = b->y0, maxx = b->x1, maxy = b->y1;
            any = true;
        } else {
            minx = std::min(minx, b->x0), miny = std::min(miny, b->y0);
            maxx = std::max(maxx, b->x1), maxy = std::max(maxy, b->y1);
        }
    }
    // Content wholly left of or above the origin has a maximum of 0 or less; raising it to 1 keeps
    // the page origin inside the area.
    maxx = std::max<int64_t>(maxx, 1);
    maxy = std::max<int64_t>(maxy, 1);
    ExportArea area;
    area.x0 = minx < 0 ? floor_to_step(minx) : 0;
    area.y0 = miny < 0 ? floor_to_step(miny) : 0;
    // The origins are at most 0 and the maxima at least 1, so both sides are positive. A saturated
    // side fails the side test below before the product is formed, which therefore cannot
    // overflow.
    const int64_t w = area_side(maxx, area.x0), h = area_side(maxy, area.y0);
    // Objects may lie far outside the page, so the area itself is held to the page limit,
    // not only its sides.
    if (w > kPictureMaxSide || h > kPictureMaxSide || static_cast<uint64_t>(w) * static_cast<uint64_t>(h) > kPictureMaxArea)
        return fail(std::string(tr("O Caderno é grande demais para salvar (limite de 16.384 px por lado).")));
    area.width = static_cast<uint32_t>(w);
    area.height = static_cast<uint32_t>(h);
    return area;
}

PageSnapshot notebook_export_page(const Document& doc, const ExportArea& area, bool paper_background) {
    PageSnapshot page;
    page.width = area.width;
    page.height = area.height;
    if (paper_background) {
        Layer bg;
        bg.name = std::string(tr("Fundo"));
        bg.id = doc.last_layer_id + 1;  // one past the last issued id; the counter is not advanced
        PixelBuffer pixels(area.width, area.height);
        for (size_t i = 0; i < pixels.data.size(); i += 4) {
            pixels.data[i] = doc.paper[0];
            pixels.data[i + 1] = doc.paper[1];
            pixels.data[i + 2] = doc.paper[2];
            pixels.data[i + 3] = 255;
        }
        // The paper is added before the document's layers because the list runs bottom first;
        // added later, it would cover them.
        bg.content = PixelContent{SharedPixels(std::move(pixels)), std::nullopt, std::nullopt, 0, 0};
        page.layers.push_back(std::move(bg));
    }
    // With content starting at x = -50, area.x0 is -64 and dx is 192, so that content lands at
    // 142, inside the margin of at least 128.
    const int64_t dx = kAreaMargin - area.x0, dy = kAreaMargin - area.y0;
    for (const Layer& layer : doc.layers) {
        Layer moved = clone_layer(layer);
        if (PixelContent* px = moved.pixels()) {
            // The sum is formed in double, since adding the shift in int32 could overflow for a
            // layer placed near the limit.
            px->x = sat_cast<int32_t>(static_cast<double>(px->x) + static_cast<double>(dx));
            px->y = sat_cast<int32_t>(static_cast<double>(px->y) + static_cast<double>(dy));
        } else if (ShapeObject* shape = moved.shape()) {
            shape->a.x += static_cast<float>(dx), shape->a.y += static_cast<float>(dy);
            shape->b.x += static_cast<float>(dx), shape->b.y += static_cast<float>(dy);
        }
        page.layers.push_back(std::move(moved));
    }
    return page;
}

PageSnapshot image_export_page(const Document& doc) {
    PageSnapshot page;
    page.layers = clone_layers(doc.layers);
    page.width = doc.width;
    page.height = doc.height;
    return page;
}

Result<std::vector<uint8_t>> encode_page(const PageSnapshot& page, ExportFormat format, bool notebook, int jpeg_quality) {
    // Composing a large page takes a second copy of it; running out of memory there must
    // not end the program with every open document.
    return catch_out_of_memory([&]() -> Result<std::vector<uint8_t>> {
        switch (format) {
            // PSD gets the page unflattened, and this is the only format that `notebook` affects.
            case ExportFormat::Psd: return write_psd(page, notebook);
            case ExportFormat::Pdf: return composed(page, write_pdf);
            case ExportFormat::Jpeg: {
                std::optional<PixelBuffer> image = composite_page(page);
                if (!image) return fail("imagem vazia");
                return encode_jpeg(*image, std::clamp(jpeg_quality, 10, 100));
            }
            case ExportFormat::Png: return composed(page, encode_png_export);
            case ExportFormat::Bmp: return composed(page, encode_bmp);
            case ExportFormat::Tiff: return composed(page, encode_tiff);
            case ExportFormat::Webp: return composed(page, encode_webp_lossless);
            case ExportFormat::Gif: return composed(page, encode_gif);
            case ExportFormat::Ico: return composed(page, write_ico);
            case ExportFormat::Icns: return composed(page, write_icns);
        }
        // Reached only if `format` holds a value outside the enumeration, as each listed case
        // returns.
        return fail("imagem vazia");
    });
}

}  // namespace bw
