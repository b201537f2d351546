#include "app/documents/psd_import.h"

#include <string>
#include <utility>

#include "app/documents/document_tabs.h"
#include "app/documents/open_file.h"
#include "core/base/tr.h"
#include "core/formats/file_read.h"
#include "core/formats/psd_import.h"
#include "core/model/replace_layers.h"

namespace bw {

std::optional<PixelBuffer> import_psd(AppState& app, const std::filesystem::path& path, bool as_layer, double now) {
    auto failed = [&](const std::string& e) -> std::optional<PixelBuffer> {
        set_status(app, tr_fmt(as_layer ? "Erro ao abrir: {e}" : "Erro ao abrir PSD: {e}", {{"e", e}}), now);
        return std::nullopt;
    };
    // Everything is read, and in flatten mode composed, before any document changes.
    Result<PsdLayers> read = [&]() -> Result<PsdLayers> {
        Result<std::vector<uint8_t>> bytes = read_file_bytes(path);
        if (!bytes) return std::move(bytes).take_error();
        return import_psd_layers(*bytes);
    }();
    if (!read) return failed(read.error());
    if (as_layer) {
        Result<PixelBuffer> flat = flatten_psd_layers(*read);
        if (!flat) return failed(flat.error());
        return std::move(*flat);
    }
    new_document_tab(app);
    for (Layer& l : read->layers) l.id = app.doc.new_layer_id();
    replace_layers(app.doc, std::move(read->layers), read->width, read->height);
    finish_open(app, path, now);
    return std::nullopt;
}

}  // namespace bw
