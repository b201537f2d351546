#include "app/documents/open_file.h"

#include <string>
#include <utility>

#include "app/commands/command_conventions.h"
#include "app/documents/autosave.h"
#include "app/documents/document_tabs.h"
#include "app/documents/image_layer.h"
#include "app/documents/psd_import.h"
#include "app/documents/open_notebook.h"
#include "app/state/unsaved_work.h"
#include "core/base/ascii.h"
#include "core/base/available_memory.h"
#include "core/base/tr.h"
#include "core/formats/file_names.h"
#include "core/formats/decoded_picture.h"
#include "core/formats/file_read.h"
#include "core/formats/pdf_import.h"
#include "core/formats/picture_decode.h"
#include "core/model/replace_layers.h"
#include "core/model/undo_history.h"
#include "core/render/layer_ops.h"

namespace bw {
namespace {

bool open_failed(AppState& app, std::string_view frame, const std::string& error, double now) {
    set_status(app, tr_fmt(frame, {{"e", error}}), now);
    return false;
}

bool has_page(const Document& doc) { return doc.width != 0 && doc.height != 0; }

// A new tab (or the empty start document) emptied for a picture to become its page.
void empty_new_document(AppState& app) {
    new_document_tab(app);
    replace_layers(app.doc, {}, 0, 0);
}

// Room the graphics driver needs beside a new texture: drawing it first compiles shaders,
// which takes tens of megabytes.
constexpr uint64_t kGraphicsDriverReserve = uint64_t(256) << 20;

// `lost`: the status telling what of the file the picture lacks, or empty.
bool place_picture(AppState& app, PixelBuffer picture, const std::filesystem::path& path, bool as_layer, double now,
                   std::string_view lost = {}) {
    // The canvas shows the layer through a texture of the picture's size; a graphics driver
    // that cannot get memory for it, or for its own work, ends the program instead of failing.
    if (!memory_fits(uint64_t(picture.pixel_count()) * 4 + kGraphicsDriverReserve))
        return open_failed(app, "Erro ao abrir: {e}", kOutOfMemoryText, now);
    if (as_layer && has_page(app.doc)) {
        add_image_layer(app, std::move(picture), file_stem_text(path), now);
        remember_recent_file(app.prefs, path);
        if (!lost.empty()) set_status(app, std::string(lost), now);
        return true;
    }
    empty_new_document(app);
    add_image_layer(app, std::move(picture), tr("Fundo"), now);
    finish_open(app, path, now, lost);
    return true;
}

bool open_pdf(AppState& app, const std::filesystem::path& path, bool as_layer, double now) {
    if (Result<uint64_t> size = file_size_of(path); size && *size > kPdfFileLimit) {
        set_status(app, std::string(tr("PDF grande demais para abrir.")), now);
        return false;
    }
    Result<std::vector<uint8_t>> bytes = read_file_bytes(path);
    if (!bytes) return open_failed(app, "Erro ao abrir PDF: {e}", bytes.error(), now);
    Result<std::vector<PixelBuffer>> pages = import_pdf(std::move(*bytes));
    if (!pages) return open_failed(app, "Erro ao abrir PDF: {e}", pages.error(), now);
    std::vector<PixelBuffer>& pictures = *pages;
    if (as_layer && has_page(app.doc)) {
        add_image_layer(app, std::move(pictures.front()), file_stem_text(path), now);
        remember_recent_file(app.prefs, path);
        return true;
    }
    empty_new_document(app);
    add_image_layer(app, std::move(pictures[0]), "Página 1", now);
    for (size_t k = 1; k < pictures.size(); ++k) {
        add_image_layer(app, std::move(pictures[k]), "Página " + std::to_string(k + 1), now);
        app.doc.layers.back().visible = false;
    }
    reset_document_state(app.doc);
    finish_open(app, path, now);
    if (pictures.size() >= 2)
        set_status(app,
                   tr_fmt("PDF com {n} páginas: a primeira está visível; as outras são camadas ocultas.",
                          {{"n", std::to_string(pictures.size())}}),
                   now);
    return true;
}

bool open_picture(AppState& app, const std::filesystem::path& path, bool as_layer, double now) {
    // One read: the size check and the decode work on the same bytes, so a file that
    // changes on disk meanwhile cannot slip past the limits.
    Result<std::vector<uint8_t>> bytes = read_file_bytes(path);
    if (!bytes) return open_failed(app, "Erro ao abrir: {e}", bytes.error(), now);
    Result<PixelBuffer> picture = decode_picture(*bytes, file_extension(path).value_or(""));
    if (!picture) return open_failed(app, "Erro ao abrir: {e}", picture.error(), now);
    bytes->clear();
    bytes->shrink_to_fit();
    return place_picture(app, std::move(*picture), path, as_layer, now);
}

}  // namespace

FileKind file_kind(const std::filesystem::path& path) {
    const std::optional<std::string> ext = file_extension(path);
    if (!ext) return FileKind::Picture;
    if (equals_ignoring_ascii_case(*ext, "bwnb")) return FileKind::Notebook;
    if (equals_ignoring_ascii_case(*ext, "pdf")) return FileKind::Pdf;
    if (equals_ignoring_ascii_case(*ext, "psd")) return FileKind::Psd;
    return FileKind::Picture;
}

bool open_file(AppState& app, const std::filesystem::path& path, bool as_layer, double now) {
    switch (file_kind(path)) {
        case FileKind::Notebook:
            return open_notebook(app, path, now);
        case FileKind::Pdf:
            return open_pdf(app, path, as_layer, now);
        case FileKind::Psd: {
            PsdOpen psd = import_psd(app, path, as_layer, now);
            if (!psd.flat) return psd.opened;
            return place_picture(app, std::move(psd.flat->picture), path, as_layer, now, psd.flat->lost);
        }
        case FileKind::Picture:
            return open_picture(app, path, as_layer, now);
    }
    return false;
}

void finish_open(AppState& app, const std::filesystem::path& path, double now, std::string_view lost) {
    app.doc_path = path;
    if (has_autosave_copy(app.autosave)) {
        forget_autosave_copy(app, app.autosave);
        write_session(app);
    }
    remember_recent_file(app.prefs, path);
    set_layer_selection(app.doc, {});
    app.fit_view = true;
    end_text_editing(app);
    app.current_tool = Tool::Move;
    const uint64_t hash = layer_stack_hash(app.doc);
    app.baseline_layers_hash = hash;
    app.baseline_revision = app.doc.revision;
    // A notebook file keeps its layers as a PSD does: opening one with several layers does not
    // put them at risk.
    const FileKind kind = file_kind(path);
    if (kind == FileKind::Psd || kind == FileKind::Notebook)
        app.layered_save_fingerprint = hash;
    else
        app.layered_save_fingerprint.reset();
    if (!lost.empty()) {
        // The document differs from the file it came from: it is not saved work.
        ++app.doc.revision;
        app.layered_save_fingerprint.reset();
        set_status(app, std::string(lost), now);
        return;
    }
    set_status(app, tr_fmt("Aberto: {path}", {{"path", path_text(path)}}), now);
}

}  // namespace bw
