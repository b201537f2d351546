#include "core/formats/psd_import.h"

#include <exception>
#include <new>
#include <optional>
#include <string>

#include "core/base/thread_pool.h"
#include "core/formats/decoded_picture.h"
#include "core/formats/page_snapshot.h"
#include "core/formats/psd_reader.h"

namespace bw {
namespace {

Layer pixel_layer(std::string name, PixelBuffer pixels, float opacity, bool visible) {
    Layer l;
    l.name = std::move(name);
    l.content = PixelContent{SharedPixels(std::move(pixels)), std::nullopt, std::nullopt, 0, 0};
    l.opacity = opacity;
    l.visible = visible;
    return l;
}

Result<PsdLayers> read_layers(std::span<const uint8_t> bytes) {
    Result<PsdFile> parsed = parse_psd(bytes);
    if (!parsed) return std::move(parsed).take_error();
    const PsdFile& f = *parsed;
    PsdLayers out;
    out.width = f.width;
    out.height = f.height;
    const uint64_t n = f.layers.size();
    if (n * f.width * f.height > kPsdLayerPixelBudget)
        return fail("PSD com camadas demais para a memória (" + std::to_string(n) + " camadas de " +
                    std::to_string(f.width) + " × " + std::to_string(f.height) + ")");

    if (n == 0) {
        Result<PixelBuffer> merged = psd_merged_pixels(f);
        if (!merged) {
            if (merged.error() == kOutOfMemoryText) return std::move(merged).take_error();
            return fail("PSD sem dados de imagem");
        }
        out.layers.push_back(pixel_layer("Fundo", std::move(*merged), 1.0f, true));
        return out;
    }

    // Layers decode side by side; each writes only its own buffer.
    std::vector<std::optional<Result<PixelBuffer>>> pixels(f.layers.size());
    parallel_for(f.layers.size(), [&](size_t i) { pixels[i].emplace(psd_layer_pixels(f, f.layers[i])); });
    for (size_t i = 0; i < f.layers.size(); ++i) {
        Result<PixelBuffer>& px = *pixels[i];
        if (!px) {
            if (px.error() == kOutOfMemoryText) return std::move(px).take_error();
            continue;  // damaged channel data: this layer is left out
        }
        const PsdLayerRecord& r = f.layers[i];
        out.layers.push_back(pixel_layer(r.name, std::move(*px), float(r.opacity) / 255.0f, (r.flags & 2) == 0));
    }
    return out;
}

}  // namespace

Result<PsdLayers> import_psd_layers(std::span<const uint8_t> bytes) {
    try {
        return read_layers(bytes);
    } catch (const std::bad_alloc&) {
        return fail(kOutOfMemoryText);
    } catch (const std::exception&) {
        return fail("este PSD usa recursos que ainda não são suportados");
    }
}

Result<PixelBuffer> flatten_psd_layers(const PsdLayers& psd) {
    return catch_out_of_memory([&]() -> Result<PixelBuffer> {
        PageSnapshot page;
        page.layers = clone_layers(psd.layers);
        page.width = psd.width;
        page.height = psd.height;
        std::optional<PixelBuffer> flat = composite_page(page);
        if (!flat) return fail("PSD vazio");
        return std::move(*flat);
    });
}

}  // namespace bw
