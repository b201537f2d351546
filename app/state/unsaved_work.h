// Whether closing a document would lose work: its content changed since it was created,
// opened or saved, or it has layers that were never kept in a layered file.
#pragma once

#include <cstdint>
#include <optional>

#include "app/state/app_state.h"

namespace bw {

struct DocumentBaseline {
    uint64_t revision = 0;      // edit revision counter when created, opened or saved
    uint64_t layers_hash = 0;   // layer-stack hash at that moment
    std::optional<uint64_t> layered_save_fingerprint;
    bool changes_dismissed = false;
};

// The hash of the page size and the layer stack that the saved-state baselines record.
uint64_t layer_stack_hash(const Document& doc);

// The test itself, given the document's current layer-stack hash.
bool has_unsaved_work(const Document& doc, uint64_t layers_hash, const DocumentBaseline& base);

// The current document of the state.
bool current_has_unsaved_work(const AppState& app);

// A parked document.
bool record_has_unsaved_work(const DocumentRecord& record);

// The document has two or more layers that were not last opened from or saved to a layered
// file as they are now: saving it to a flat picture would lose them.
bool layers_at_risk(const Document& doc, uint64_t layers_hash, const std::optional<uint64_t>& layered_save_fingerprint);

// The current document changed since it was created, opened or saved (its page not empty).
bool differs_from_baseline(const AppState& app);

// The current document or any document parked in a tab.
bool any_unsaved_work(const AppState& app);

}  // namespace bw
