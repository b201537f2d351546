#include "app/documents/export_document.h"

#include <utility>

#include "app/documents/autosave.h"
#include "app/documents/notebook_save.h"
#include "app/state/unsaved_work.h"
#include "core/base/ascii.h"
#include "core/base/tr.h"
#include "core/formats/decoded_picture.h"
#include "core/formats/export_file.h"
#include "core/formats/file_names.h"
#include "core/formats/page_export.h"

namespace bw {
namespace {

struct SaveFilterRow {
    const char* label;
    bool translated;
    std::vector<std::string> extensions;
    const char* key;
};

const std::vector<SaveFilterRow>& filter_rows() {
    static const std::vector<SaveFilterRow> rows = {
        {"Brushwright (camadas, traços e formas)", true, {"bwnb"}, "bwnb"},
        {"PSD (com camadas)", true, {"psd"}, "psd"},
        {"JPEG", false, {"jpg", "jpeg"}, "jpg"},
        {"PNG (transparente)", false, {"png"}, "png"},
        {"WebP", false, {"webp"}, "webp"},
        {"BMP", false, {"bmp"}, "bmp"},
        {"TIFF", false, {"tif", "tiff"}, "tif"},
        {"GIF", false, {"gif"}, "gif"},
        {"PDF (uma página)", true, {"pdf"}, "pdf"},
        {"ICO (ícone do Windows)", true, {"ico"}, "ico"},
        {"ICNS (ícone do Mac)", true, {"icns"}, "icns"},
    };
    return rows;
}

// Writes the page in the format of `extension` (lower case) to `path`.
Status write_page_file(AppState& app, const std::filesystem::path& path, ExportFormat format) {
    const Document& doc = app.doc;
    PageSnapshot page;
    if (doc.notebook) {
        Result<ExportArea> area = notebook_export_area(doc);
        if (!area) return std::move(area).take_error();
        page = notebook_export_page(doc, *area, format == ExportFormat::Jpeg || doc.paper_export);
    } else {
        page = image_export_page(doc);
    }
    Result<std::vector<uint8_t>> bytes = encode_page(page, format, doc.notebook, app.prefs.jpeg_quality);
    if (!bytes) return std::move(bytes).take_error();
    return write_export_file(path, *bytes);
}

}  // namespace

std::vector<platform::FileFilter> save_filters(std::string_view key) {
    std::vector<platform::FileFilter> out;
    for (const SaveFilterRow& r : filter_rows())
        out.push_back({r.translated ? std::string(tr(r.label)) : std::string(r.label), r.extensions});
    for (size_t i = 0; i < filter_rows().size(); ++i) {
        if (key == filter_rows()[i].key) {
            std::rotate(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(i), out.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            break;
        }
    }
    return out;
}

std::string proposed_save_key(const AppState& app) {
    if (app.doc_path) {
        const std::optional<std::string> ext = file_extension(*app.doc_path);
        if (ext && equals_ignoring_ascii_case(*ext, "bwnb")) return "bwnb";
    }
    return "psd";
}

platform::FileDialogRequest save_dialog_request(const AppState& app, std::string_view key) {
    platform::FileDialogRequest r;
    r.kind = platform::FileDialogRequest::Kind::Save;
    r.filters = save_filters(key);
    const std::string stem = app.doc_path ? file_stem_text(*app.doc_path) : std::string("imagem");
    r.file_name = stem + "." + std::string(key);
    if (app.prefs.last_dir && !app.prefs.last_dir->empty()) r.folder = std::filesystem::path(*app.prefs.last_dir);
    return r;
}

std::filesystem::path with_default_extension(std::filesystem::path path, std::string_view key) {
    if (!file_extension(path)) path += "." + std::string(key);
    return path;
}

bool export_document_to(AppState& app, const std::filesystem::path& path, double t) {
    if (app.doc.width == 0 || app.doc.height == 0) return false;
    const std::string format_text = ascii_lower(file_extension(path).value_or(""));
    const bool notebook_file = format_text == "bwnb";
    const std::optional<ExportFormat> format = export_format_from_extension(format_text);

    Status written;
    if (!notebook_file && !format) {
        written = fail("formato ." + format_text + " não suportado");
    } else {
        // The file is about to replace whatever is at `path`; a document whose autosave copy
        // lives there moves its copy elsewhere first.
        move_copies_away_from(app, path);
        // Composing or encoding a large page can run out of memory; that must end in a
        // message, not in an abort that loses every open document.
        written = catch_out_of_memory([&]() -> Status {
            return notebook_file ? save_notebook_file(app, path) : write_page_file(app, path, *format);
        });
    }
    if (!written) {
        set_status(app, tr_fmt("Erro ao salvar: {e}", {{"e", written.error()}}), t);
        return false;
    }

    remember_recent_file(app.prefs, path);
    app.doc_path = path;
    // Only a file that holds the whole page makes the document saved; after a JPEG, GIF or
    // icon export the work is still only in the document and its autosave copy.
    const bool keeps_page = notebook_file || export_keeps_page(*format);
    if (keeps_page) {
        const uint64_t hash = layer_stack_hash(app.doc);
        app.baseline_layers_hash = hash;
        app.baseline_revision = app.doc.revision;
        const std::optional<std::filesystem::path> copy = autosave_copy_path(app.autosave);
        if (copy && same_path(*copy, path))
            drop_autosave_copy(app, app.autosave);  // the copy is now the saved file itself
        else
            forget_autosave_copy(app, app.autosave);
        // A notebook file keeps its layers as surely as a PSD does.
        if (notebook_file || *format == ExportFormat::Psd) app.layered_save_fingerprint = hash;
    }
    write_session(app);
    set_status(app, tr_fmt("Salvo: {path}", {{"path", path_text(path)}}), t);
    return true;
}

}  // namespace bw
