// Opening a PSD file as document layers: each layer record becomes a pixel layer of the
// canvas size, bottom first, with its name, visibility and opacity; a file without layer
// records gives its stored merged image as the one layer "Fundo". Blend modes, clipping,
// groups, masks and effects are not used. Layer identifiers, tabs and the document are
// the caller's.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/base/pixel_buffer.h"
#include "core/base/result.h"
#include "core/model/layer.h"

namespace bw {

// The layers of a PSD (identifiers 0) and its canvas size, which becomes the page size.
struct PsdLayers {
    uint32_t width = 0, height = 0;
    std::vector<Layer> layers;  // bottom first; may be empty when every layer was unreadable
};

// At most this many pixels over all layers, each a full-canvas buffer (2,880,000,000 bytes).
inline constexpr uint64_t kPsdLayerPixelBudget = 720'000'000;

// The file's layers. A layer whose pixel data cannot be read is left out. Fails with
// "não é um arquivo PSD", "PSD grande demais ({w} × {h}); o limite é 16384 px por lado",
// the reader's own text for a damaged or unsupported file, "PSD com camadas demais para a
// memória ({n} camadas de {w} × {h})", "PSD sem dados de imagem" (no layers and no
// readable merged image), "este PSD usa recursos que ainda não são suportados", or the
// out-of-memory text.
Result<PsdLayers> import_psd_layers(std::span<const uint8_t> bytes);

// The visible layers composed on a transparent canvas of the PSD's size, for inserting the
// file as one layer. Fails with "PSD vazio" when that gives no picture.
Result<PixelBuffer> flatten_psd_layers(const PsdLayers& psd);

}  // namespace bw
