// Application states for the document tests: a state whose documents folder and session file
// lie in a temporary folder, and small pictures and pages.
#pragma once

#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <memory>

#include "app/state/app_state.h"
#include "app/documents/document_tabs.h"
#include "app/state/unsaved_work.h"
#include "core/model/undo_history.h"
#include "formats/test_files.h"

namespace bw::test {

inline std::unique_ptr<AppState> state_in(const TempDir& dir) {
    auto app = make_app_state(default_preferences());
    app->documents_folder = dir.path / "Documents" / "Brushwright";
    app->session_path = dir.path / "session.json";
    return app;
}

inline PixelBuffer solid(uint32_t w, uint32_t h, Rgba c) {
    PixelBuffer p(w, h);
    for (size_t i = 0; i < p.pixel_count(); ++i) std::memcpy(p.data.data() + i * 4, c.data(), 4);
    return p;
}

inline Layer pixel_layer(LayerId id, PixelBuffer p, std::string name = "Fundo") {
    Layer l;
    l.id = id;
    l.name = std::move(name);
    l.content = PixelContent{SharedPixels(std::move(p)), std::nullopt, std::nullopt, 0, 0};
    return l;
}

// The current document becomes a w × h page with one layer, as just opened from `path`.
inline void give_page(AppState& app, uint32_t w, uint32_t h, std::optional<std::filesystem::path> path = std::nullopt) {
    app.doc.width = w;
    app.doc.height = h;
    app.doc.layers.push_back(pixel_layer(app.doc.new_layer_id(), solid(w, h, {200, 10, 10, 255})));
    app.doc_path = std::move(path);
    app.baseline_revision = app.doc.revision;
    app.baseline_layers_hash = layer_stack_hash(app.doc);
}

// Documents with pages opened from these files, each in its tab; the last is current.
inline void open_tabs(AppState& app, std::initializer_list<const char*> files) {
    for (const char* f : files) {
        new_document_tab(app);
        give_page(app, 4, 4, std::filesystem::path(f));
    }
}

// One recorded edit: an undo step and a changed revision.
inline void edit(AppState& app) { push_undo_snapshot(app.doc); }

}  // namespace bw::test
