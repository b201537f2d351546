#include "app/documents/notebook_io.h"

#include "core/formats/notebook_reader.h"
#include "core/formats/history_writer.h"
#include "core/formats/notebook_writer.h"
#include "core/formats/save_snapshot.h"

namespace bw {
namespace {

SaveRequest save_request(const AppState& app, bool with_history) {
    SaveRequest r;
    r.grid = app.doc.notebook ? static_cast<GridMode>(app.grid_mode) : GridMode::Off;
    r.with_history = with_history;
    return r;
}

}  // namespace

Result<NotebookLoad> load_notebook_bytes(Document& fresh, std::span<const uint8_t> bytes) {
    Result<NotebookViewState> loaded = read_notebook_container(fresh, bytes);
    if (!loaded) return std::move(loaded).take_error();
    return NotebookLoad{static_cast<uint8_t>(loaded->grid)};
}

Result<std::vector<uint8_t>> notebook_file_bytes(AppState& app, bool with_history) {
    const SaveSnapshot snap = make_save_snapshot(app.doc, save_request(app, with_history));
    SaveCache cache = new_save_cache();
    return write_notebook_container(snap, cache);
}

std::optional<HistorySaveCount> history_save_count(AppState& app) {
    const SaveSnapshot snap = make_save_snapshot(app.doc, save_request(app, true));
    SaveCache cache = new_save_cache();
    WriteContext ctx(cache);
    // The current layers go in first: the images they bring cost the history nothing.
    prepare_layers(snap.layers, snap.offset_x, snap.offset_y, ctx);
    for (const Layer& layer : snap.layers)
        if (!convert_layer(layer, snap.offset_x, snap.offset_y, ctx)) return std::nullopt;
    Result<std::optional<FileDocOut::History>> history = convert_history(snap, ctx);
    if (!history) return std::nullopt;
    HistorySaveCount count;
    count.total = snap.undo.size() + snap.redo.size();
    if (*history) count.saved = (*history)->undo.size() + (*history)->redo.size();
    return count;
}

}  // namespace bw
