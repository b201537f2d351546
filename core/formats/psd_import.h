// Opening a PSD file as document layers: each layer record becomes a pixel layer of the
// canvas size, bottom first, with its name, visibility and opacity; a file without layer
// records gives its stored merged image as the one layer "Fundo". Blend modes, clipping,
// groups, masks and effects are not used. Layer identifiers, tabs and the document are
// the caller's.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "core/base/pixel_buffer.h"
#include "core/base/result.h"
#include "core/model/layer.h"

namespace bw {

// The layers of a PSD (identifiers 0) and its canvas size, which becomes the page size.
struct PsdLayers {
    uint32_t width = 0, height = 0;
    std::vector<Layer> layers;  // bottom first
    size_t skipped = 0;         // layer records whose pixels could not be read, left out
    bool merged_instead = false;  // no layer could be read: the one layer is the merged image
};

// At most this many pixels over all layers, each a full-canvas buffer (2,880,000,000 bytes).
inline constexpr uint64_t kPsdLayerPixelBudget = 720'000'000;

// The file's layers. A layer whose pixel data cannot be read is left out and counted; when no
// layer can be read, the stored merged image is the one layer "Fundo". Before any canvas is
// taken, `buffers_per_layer` canvas-size buffers per layer (the caller's own copies, such as
// textures, counted in) must fit in the memory the program can still take. Fails with
// "não é um arquivo PSD", "PSD grande demais ({w} × {h}); o limite é 16384 px por lado",
// the reader's own text for a damaged or unsupported file (also when neither a layer nor the
// merged image can be read), "PSD com camadas demais para a memória ({n} camadas de
// {w} × {h})", "PSD sem dados de imagem" (no layers and no readable merged image), "este
// PSD usa recursos que ainda não são suportados", or the out-of-memory text.
Result<PsdLayers> import_psd_layers(std::span<const uint8_t> bytes, uint64_t buffers_per_layer = 1);

// The same for the file at `path`, mapped rather than read whole, so that its bytes and the
// layers decoded from them are not all in memory together. Fails with the system's text
// when the file cannot be opened, or with the texts above.
Result<PsdLayers> import_psd_file(const std::filesystem::path& path, uint64_t buffers_per_layer = 1);

// The visible layers composed on a transparent canvas of the PSD's size, for inserting the
// file as one layer. Fails with "PSD vazio" when that gives no picture.
Result<PixelBuffer> flatten_psd_layers(const PsdLayers& psd);

}  // namespace bw
