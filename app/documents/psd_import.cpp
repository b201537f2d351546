#include "app/documents/psd_import.h"

#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "app/documents/document_tabs.h"
#include "app/documents/open_file.h"
#include "core/base/tr.h"
#include "core/formats/decoded_picture.h"
#include "core/formats/file_read.h"
#include "core/formats/page_snapshot.h"
#include "core/formats/psd_reader.h"
#include "core/model/replace_layers.h"

namespace bw {
namespace {

// A document of this many layers of full-canvas pixels is the most memory a PSD may take.
constexpr uint64_t kPsdLayerBudget = 720'000'000;

struct PsdLayers {
    std::vector<Layer> layers;  // bottom first, without ids yet
    uint32_t width = 0, height = 0;
};

uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

Layer pixel_layer(std::string name, bool visible, float opacity, PixelBuffer pixels) {
    Layer l;
    l.name = std::move(name);
    l.visible = visible;
    l.opacity = opacity;
    l.content = PixelContent{SharedPixels(std::move(pixels)), std::nullopt, std::nullopt, 0, 0};
    return l;
}

// The checks before the reader runs, the reader, and the layers; the error text otherwise.
Result<PsdLayers> read_layers(const std::filesystem::path& path) {
    Result<std::vector<uint8_t>> read = read_file_bytes(path);
    if (!read) return std::move(read).take_error();
    const std::vector<uint8_t>& bytes = *read;
    if (bytes.size() < 26 || std::memcmp(bytes.data(), "8BPS", 4) != 0) return fail("não é um arquivo PSD");
    const uint64_t h = be32(bytes, 14), w = be32(bytes, 18);
    if (w == 0 || h == 0 || w > kPictureMaxSide || h > kPictureMaxSide || w * h > kPictureMaxArea)
        return fail("PSD grande demais (" + std::to_string(w) + " × " + std::to_string(h) +
                    "); o limite é 16384 px por lado");
    try {
        Result<PsdFile> psd = parse_psd(bytes);
        if (!psd) return std::move(psd).take_error();
        const uint64_t n = psd->layers.size();
        if (n * psd->width * psd->height > kPsdLayerBudget)
            return fail("PSD com camadas demais para a memória (" + std::to_string(n) + " camadas de " +
                        std::to_string(psd->width) + " × " + std::to_string(psd->height) + ")");
        PsdLayers out{{}, psd->width, psd->height};
        for (size_t i = 0; i < psd->layers.size(); ++i) {
            Result<PixelBuffer> pixels = psd_layer_pixels(*psd, bytes, i);
            if (!pixels) continue;  // a layer without usable pixels is left out
            const PsdLayer& l = psd->layers[i];
            out.layers.push_back(pixel_layer(l.name, (l.flags & 2) == 0, float(l.opacity) / 255.0f, std::move(*pixels)));
        }
        if (psd->layers.empty()) {
            Result<PixelBuffer> composite = psd_composite(*psd, bytes);
            if (!composite) return fail("PSD sem dados de imagem");
            out.layers.push_back(pixel_layer("Fundo", true, 1.0f, std::move(*composite)));
        }
        return out;
    } catch (const std::bad_alloc&) {
        return fail(kOutOfMemoryText);
    } catch (...) {
        return fail("este PSD usa recursos que ainda não são suportados");
    }
}

}  // namespace

std::optional<PixelBuffer> import_psd(AppState& app, const std::filesystem::path& path, bool as_layer, double now) {
    Result<PsdLayers> read = read_layers(path);
    if (read && as_layer) {
        const PageSnapshot page{std::move(read->layers), read->width, read->height};
        try {
            // Hidden layers stay out of the flattened picture.
            if (std::optional<PixelBuffer> flat = composite_page(page)) return flat;
            read = fail("PSD vazio");
        } catch (const std::bad_alloc&) {
            read = fail(kOutOfMemoryText);
        }
    }
    if (!read) {
        set_status(app, tr_fmt(as_layer ? "Erro ao abrir: {e}" : "Erro ao abrir PSD: {e}", {{"e", read.error()}}), now);
        return std::nullopt;
    }
    new_document_tab(app);
    for (Layer& l : read->layers) l.id = app.doc.new_layer_id();
    replace_layers(app.doc, std::move(read->layers), read->width, read->height);
    finish_open(app, path, now);
    return std::nullopt;
}

}  // namespace bw
