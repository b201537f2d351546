// The frame's intake of what arrives outside the widgets: files dropped on the window, then a
// colour picked on the screen and a colour control's request for the screen eyedropper.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/capture/capture_app.h"
#include "app/documents/file_dialogs.h"
#include "app/documents/frame_intake.h"
#include "app/documents/open_file.h"
#include "core/base/tr.h"
#include "core/formats/file_names.h"

namespace bw {

void open_dropped_files(AppState& app, FrameContext& fx) {
    std::vector<std::string> paths;
    for (InputEvent& e : fx.events) {
        if (e.kind != InputEvent::Kind::FileDropped) continue;
        e.consumed = true;
        if (!e.text.empty()) paths.push_back(e.text);
    }
    // A drop on the window while a file dialog or question is up would act behind it.
    if (paths.empty() || file_flow_waiting(app) || app.pending_action) return;
    std::optional<std::string> failure;
    for (const std::string& p : paths) {
        // Asked again before each file: the first picture dropped on the empty start document
        // becomes the document, the rest of the drop its layers.
        const bool as_layer = app.doc.width != 0 && app.doc.height != 0;
        const std::filesystem::path path(p);
        if (!open_file(app, path, as_layer, fx.time) && !failure)
            failure = tr_fmt("Arquivo solto {name}: {e}", {{"name", path_text(path.filename())}, {"e", app.status_text}});
    }
    // The files that opened show themselves; a file that did not would go unnoticed once a
    // later file's text replaced its message.
    if (failure) set_status(app, std::move(*failure), fx.time);
}

void frame_intake(AppState& app, FrameContext& fx) {
    open_dropped_files(app, fx);
    take_picked_colour(app, fx);
    take_eyedropper_request(app, fx);
}

}  // namespace bw
