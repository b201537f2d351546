// A document parked in a tab while another one is current. The current document's same
// fields live directly in `AppState` as the working copy; the tab switch moves them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "app/state/autosave_state.h"
#include "core/model/document.h"

namespace bw {

struct DocumentRecord {
    Document doc;
    std::optional<std::filesystem::path> doc_path;
    AutosaveState autosave;
    std::optional<uint64_t> layered_save_fingerprint;
    uint64_t baseline_layers_hash = 0;
    uint64_t baseline_revision = 0;
    float view_zoom = 1.0f;
    PointF view_pan;
    bool fit_view = true;
    bool changes_dismissed = false;
};

}  // namespace bw
