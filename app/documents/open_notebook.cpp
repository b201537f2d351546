#include "app/documents/open_notebook.h"

#include <string>
#include <utility>

#include "app/documents/document_tabs.h"
#include "app/documents/notebook_io.h"
#include "app/documents/open_file.h"
#include "core/base/tr.h"
#include "core/formats/file_read.h"

namespace bw {

bool open_notebook(AppState& app, const std::filesystem::path& path, double now) {
    auto failed = [&](const std::string& e) {
        set_status(app, tr_fmt("Erro ao abrir: {e}", {{"e", e}}), now);
        return false;
    };
    Result<uint64_t> size = file_size_of(path);
    if (!size) return failed(size.error());
    if (*size > kNotebookFileLimit) return failed(std::string(tr("Arquivo grande demais para abrir.")));
    Result<std::vector<uint8_t>> bytes = read_file_bytes(path);
    if (!bytes) return failed(bytes.error());
    // Loaded into a document of its own first: a refused file leaves every tab as it was.
    Document fresh;
    Result<NotebookLoad> loaded = load_notebook_bytes(fresh, *bytes);
    if (!loaded) return failed(loaded.error());
    bytes->clear();
    bytes->shrink_to_fit();
    new_document_tab(app);
    app.doc = std::move(fresh);
    app.grid_mode = loaded->grid_mode;
    finish_open(app, path, now);
    // A message the reader left (layers left out, a history dropped) comes after "Aberto".
    if (app.doc.message) {
        set_status(app, std::move(*app.doc.message), now);
        app.doc.message.reset();
    }
    return true;
}

}  // namespace bw
