#include "app/documents/notebook_save.h"

#include "app/documents/notebook_io.h"
#include "core/formats/export_file.h"

namespace bw {

Status save_notebook_file(AppState& app, const std::filesystem::path& path) {
    const bool with_history = app.include_undo_history;
    app.include_undo_history = false;
    Result<std::vector<uint8_t>> bytes = notebook_file_bytes(app, with_history);
    if (!bytes) return std::move(bytes).take_error();
    return write_export_file(path, *bytes);
}

}  // namespace bw
