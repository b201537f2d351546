#include "app/state/unsaved_work.h"

#include "core/model/fingerprint.h"

namespace bw {

uint64_t layer_stack_hash(const Document& doc) { return layers_fingerprint(doc); }

namespace {

// has_unsaved_work with the hash worked out only when the cheap tests do not already tell:
// the tabs ask this of every document each frame.
bool unsaved_work_of(const Document& doc, const DocumentBaseline& base) {
    if (base.changes_dismissed) return false;
    const bool layered = doc.layers.size() > 1, paged = doc.width != 0 && doc.height != 0;
    if (layered && !base.layered_save_fingerprint) return true;
    if (paged && doc.revision != base.revision) return true;
    if (!layered && !paged) return false;
    return has_unsaved_work(doc, layer_stack_hash(doc), base);
}

}  // namespace

bool record_has_unsaved_work(const DocumentRecord& r) {
    // A parked document without a page has nothing to lose, whatever its layers.
    if (r.doc.width == 0 || r.doc.height == 0) return false;
    return unsaved_work_of(r.doc, {r.baseline_revision, r.baseline_layers_hash, r.layered_save_fingerprint,
                                   r.changes_dismissed});
}

bool layers_at_risk(const Document& doc, uint64_t layers_hash, const std::optional<uint64_t>& layered_save_fingerprint) {
    return doc.layers.size() > 1 && (!layered_save_fingerprint || *layered_save_fingerprint != layers_hash);
}

bool has_unsaved_work(const Document& doc, uint64_t layers_hash, const DocumentBaseline& base) {
    if (base.changes_dismissed) return false;
    if (layers_at_risk(doc, layers_hash, base.layered_save_fingerprint)) return true;
    if (doc.width == 0 || doc.height == 0) return false;
    return doc.revision != base.revision || layers_hash != base.layers_hash;
}

bool differs_from_baseline(const AppState& app) {
    if (app.doc.width == 0 || app.doc.height == 0) return false;
    // The hash is worked out only when the cheap counter does not already tell.
    return app.doc.revision != app.baseline_revision || layer_stack_hash(app.doc) != app.baseline_layers_hash;
}

bool current_has_unsaved_work(const AppState& app) {
    return unsaved_work_of(app.doc, {app.baseline_revision, app.baseline_layers_hash, app.layered_save_fingerprint,
                                     app.changes_dismissed});
}

bool any_unsaved_work(const AppState& app) {
    if (current_has_unsaved_work(app)) return true;
    for (size_t i = 0; i < app.docs.size(); ++i)
        if (i != app.current_doc && app.docs[i] && record_has_unsaved_work(*app.docs[i])) return true;
    return false;
}

}  // namespace bw
