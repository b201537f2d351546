/*
 * Turns a parsed PSD into document layers that own their pixels. Both import functions parse first
 * and then share one routine, which checks size and memory, decodes the layers in parallel and
 * gathers them in file order, falling back to the merged image when no layer is left. A wrapper
 * around parsing and decoding turns exceptions into failure texts. Flattening is a separate step
 * that works on the finished layers and needs no file.
 */
#include "core/formats/psd_import.h"

#include <algorithm>
#include <exception>
#include <new>
#include <optional>
#include <string>

#include "core/base/thread_pool.h"
#include "core/formats/decoded_picture.h"
#include "core/formats/mapped_file.h"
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

// The stored merged image as the one layer "Fundo".
Result<Layer> merged_layer(const PsdFile& f) {
    Result<PixelBuffer> merged = psd_merged_pixels(f);
    if (!merged) return std::move(merged).take_error();
    return pixel_layer("Fundo", std::move(*merged), 1.0f, true);
}

Result<PsdLayers> read_layers(const PsdFile& f, uint64_t buffers_per_layer) {
    PsdLayers out;
    out.width = f.width;
    out.height = f.height;
    const uint64_t n = f.layers.size();
    // The count is 64 bits wide, so the product is too. At 4000 × 3000, 60 layers come to exactly
    // 720,000,000 pixels and pass; 61 are refused.
    if (n * f.width * f.height > kPsdLayerPixelBudget)
        return fail("PSD com camadas demais para a memória (" + std::to_string(n) + " camadas de " +
                    std::to_string(f.width) + " × " + std::to_string(f.height) + ")");
    // Every kept layer is a full canvas, however little of the file it takes: a small file
    // may declare more than the machine can hold.
    if (Status room = check_pixel_memory(f.width, f.height, std::max<uint64_t>(n, 1) * buffers_per_layer); !room)
        return std::move(room).take_error();

    // Also reached when the file holds nothing but group markers, since the parser drops those.
    // `merged_instead` stays false here: no layer was lost.
    if (n == 0) {
        Result<Layer> merged = merged_layer(f);
        if (!merged) {
            if (merged.error() == kOutOfMemoryText) return std::move(merged).take_error();
            return fail("PSD sem dados de imagem");
        }
        out.layers.push_back(std::move(*merged));
        return out;
    }

    // Layers decode side by side; each writes only its own buffer.
    std::vector<std::optional<Result<PixelBuffer>>> pixels(f.layers.size());
    // The slots keep the file's order whichever layer finishes first, and the loop below relies on
    // every one being filled.
    parallel_for(f.layers.size(), [&](size_t i) { pixels[i].emplace(psd_layer_pixels(f, f.layers[i])); });
    std::optional<std::string> first_error;
    for (size_t i = 0; i < f.layers.size(); ++i) {
        Result<PixelBuffer>& px = *pixels[i];
        if (!px) {
            // Lack of memory is no damage to the file, so it ends the import instead of passing as
            // a skipped layer.
            if (px.error() == kOutOfMemoryText) return std::move(px).take_error();
            // Damaged channel data: this layer is left out, and counted for the message.
            if (!first_error) first_error = px.error();
            ++out.skipped;
            continue;
        }
        const PsdLayerRecord& r = f.layers[i];
        // Bit 1 of the flags means hidden: flags 2 gives an invisible layer, flags 0 or 1 a
        // visible one. An opacity byte of 128 becomes about 0.502.
        out.layers.push_back(pixel_layer(r.name, std::move(*px), float(r.opacity) / 255.0f, (r.flags & 2) == 0));
    }
    if (out.layers.empty()) {
        // Not one layer could be read: the merged image the file keeps beside them still
        // shows the picture.
        Result<Layer> merged = merged_layer(f);
        if (!merged) {
            if (merged.error() == kOutOfMemoryText) return std::move(merged).take_error();
            // `first_error` is set here: there were records and none was kept, so each one failed.
            return fail(*first_error);
        }
        out.layers.push_back(std::move(*merged));
        out.merged_instead = true;
    }
    return out;
}

template <class Read>
Result<PsdLayers> guarded(Read&& read) {
    try {
        return read();
    } catch (const std::bad_alloc&) {
        // This handler must come first, because `std::bad_alloc` is itself a `std::exception` and
        // would otherwise get the unsupported text.
        return fail(kOutOfMemoryText);
    } catch (const std::exception&) {
        return fail("este PSD usa recursos que ainda não são suportados");
    }
}

}  // namespace

Result<PsdLayers> import_psd_layers(std::span<const uint8_t> bytes, uint64_t buffers_per_layer) {
    return guarded([&]() -> Result<PsdLayers> {
        Result<PsdFile> parsed = parse_psd(bytes);
        if (!parsed) return std::move(parsed).take_error();
        return read_layers(*parsed, buffers_per_layer);
    });
}

Result<PsdLayers> import_psd_file(const std::filesystem::path& path, uint64_t buffers_per_layer) {
    Result<MappedFile> file = MappedFile::open(path);
    if (!file) return std::move(file).take_error();
    return guarded([&]() -> Result<PsdLayers> {
        Result<PsdFile> parsed = parse_psd(file->bytes());
        if (!parsed) return std::move(parsed).take_error();
        // Set before decoding, which hands back file parts through it as rows are used. The
        // callback refers to `file`, declared outside the lambda so that the mapping outlives
        // `parsed` and its spans.
        parsed->release = [&m = *file](std::span<const uint8_t> part) { m.release(part); };
        return read_layers(*parsed, buffers_per_layer);
    });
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
