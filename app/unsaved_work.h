// Whether closing a document would lose work: its content changed since it was created,
// opened or saved, or it has layers that were never kept in a layered file.
#pragma once

#include <cstdint>
#include <optional>

#include "app/app_state.h"

namespace bw {

struct DocumentBaseline {
    uint64_t revision = 0;      // edit revision counter when created, opened or saved
    uint64_t layers_hash = 0;   // layer-stack hash at that moment
    std::optional<uint64_t> layered_save_fingerprint;
    bool changes_dismissed = false;
};

// The test itself, given the document's current layer-stack hash.
bool has_unsaved_work(const Document& doc, uint64_t layers_hash, const DocumentBaseline& base);

// The current document of the state.
bool current_has_unsaved_work(const AppState& app);

// The current document or any document parked in a tab.
bool any_unsaved_work(const AppState& app);

}  // namespace bw
