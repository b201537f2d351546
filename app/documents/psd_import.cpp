/*
 * Turns a PSD file into an open document or one flattened picture. The layers are read first, and
 * a text about those left out is made from the result. Document mode puts the layers in a new tab
 * and hands that text to `finish_open`; flatten mode touches no tab and returns the text with the
 * picture, so showing it is up to the caller.
 */
#include "app/documents/psd_import.h"

#include <string>
#include <utility>

#include "app/documents/document_tabs.h"
#include "app/documents/open_file.h"
#include "core/base/tr.h"
#include "core/formats/psd_import.h"
#include "core/model/replace_layers.h"

namespace bw {
namespace {

// Each layer a canvas in memory and a texture of the same size on the canvas.
constexpr uint64_t kBuffersPerLayer = 2;

std::string lost_text(const PsdLayers& psd) {
    if (psd.merged_instead)
        return std::string(
            tr("Nenhuma camada do PSD pôde ser lida; a imagem composta do arquivo foi aberta como uma só camada."));
    if (psd.skipped > 0)
        return tr_fmt("Camadas do PSD que não puderam ser lidas e ficaram de fora: {n}.",
                      {{"n", std::to_string(psd.skipped)}});
    return {};
}

}  // namespace

PsdOpen import_psd(AppState& app, const std::filesystem::path& path, bool as_layer, double now) {
    auto failed = [&](const std::string& e) {
        set_status(app, tr_fmt(as_layer ? "Erro ao abrir: {e}" : "Erro ao abrir PSD: {e}", {{"e", e}}), now);
        return PsdOpen{};
    };
    // Everything is read, and in flatten mode composed, before any document changes.
    Result<PsdLayers> read = import_psd_file(path, kBuffersPerLayer);
    if (!read) return failed(read.error());
    std::string lost = lost_text(*read);
    if (as_layer) {
        Result<PixelBuffer> flat = flatten_psd_layers(*read);
        if (!flat) return failed(flat.error());
        return PsdOpen{true, FlatPsd{std::move(*flat), std::move(lost)}};
    }
    new_document_tab(app);
    // The ids come from the new tab's document, so the tab has to be opened before this loop.
    for (Layer& l : read->layers) l.id = app.doc.new_layer_id();
    replace_layers(app.doc, std::move(read->layers), read->width, read->height);
    finish_open(app, path, now, lost);
    return PsdOpen{true, std::nullopt};
}

}  // namespace bw
