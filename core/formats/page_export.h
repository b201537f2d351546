// Exporting a page to a flat or layered picture file: the formats by extension, the page a
// notebook exports (its content with a margin, wherever it lies), and the encoding of a page
// into the bytes of one format. The notebook container is written elsewhere.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/base/result.h"
#include "core/formats/page_snapshot.h"
#include "core/model/document.h"

namespace bw {

enum class ExportFormat : uint8_t { Psd, Pdf, Jpeg, Png, Bmp, Tiff, Webp, Gif, Ico, Icns };

// The format a lower-case extension names ("jpg" and "jpeg", "tif" and "tiff" alike); nothing
// for any other text, "bwnb" included.
std::optional<ExportFormat> export_format_from_extension(std::string_view extension);

// True for the formats that keep the page whole (every pixel at full precision, alpha
// included): a document written to one of them counts as saved. JPEG, GIF and the icons lose
// colours, transparency or size.
bool export_keeps_page(ExportFormat format);

// The notebook's export area: its content (visible or hidden layers) from the page origin or
// the left/top-most content rounded down to 32, to the right/bottom-most content, plus 128
// to 159 pixels of margin on every side.
struct ExportArea {
    int64_t x0 = 0, y0 = 0;  // page point that lands at (128, 128) of the picture
    uint32_t width = 0, height = 0;
};

// Fails with "O Caderno é grande demais para salvar (limite de 16.384 px por lado)." (translated)
// when a side exceeds 16384 pixels or the area 120,000,000 pixels.
Result<ExportArea> notebook_export_area(const Document& doc);

// The notebook's layers moved into the area, over a "Fundo" layer of the paper colour when
// `paper_background` is set (JPEG, or the "export with the paper colour" option).
PageSnapshot notebook_export_page(const Document& doc, const ExportArea& area, bool paper_background);

// An image document's page: its layers (pixels shared) and size.
PageSnapshot image_export_page(const Document& doc);

// The file bytes of the page in `format`; `notebook` marks a notebook page for PSD and JPEG
// quality is clamped to 10..100. Fails with the writer's or codec's text, "imagem vazia" when
// the page flattens to nothing, or the out-of-memory text.
Result<std::vector<uint8_t>> encode_page(const PageSnapshot& page, ExportFormat format, bool notebook, int jpeg_quality);

}  // namespace bw
