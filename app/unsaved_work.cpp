/*
 * Collects the baseline fields of the working copy or a parked record and hands them, with a
 * freshly computed layer hash, to one shared test.
 */
#include "app/unsaved_work.h"

#include "core/model/fingerprint.h"

namespace bw {
namespace {

bool record_has_unsaved_work(const DocumentRecord& r) {
    return has_unsaved_work(r.doc, layers_fingerprint(r.doc),
                            {r.baseline_revision, r.baseline_layers_hash, r.layered_save_fingerprint, r.changes_dismissed});
}

}  // namespace

bool has_unsaved_work(const Document& doc, uint64_t layers_hash, const DocumentBaseline& base) {
    if (base.changes_dismissed) return false;
    // Comes before the empty-page test: two layers with no matching layered save count as unsaved
    // even at width 0 or an unchanged revision.
    if (doc.layers.size() > 1 && (!base.layered_save_fingerprint || *base.layered_save_fingerprint != layers_hash))
        return true;
    if (doc.width == 0 || doc.height == 0) return false;
    return doc.revision != base.revision || layers_hash != base.layers_hash;
}

bool current_has_unsaved_work(const AppState& app) {
    return has_unsaved_work(app.doc, layers_fingerprint(app.doc),
                            {app.baseline_revision, app.baseline_layers_hash, app.layered_save_fingerprint,
                             app.changes_dismissed});
}

bool any_unsaved_work(const AppState& app) {
    if (current_has_unsaved_work(app)) return true;
    // Skips the current document's slot, whose live fields sit in `app` and were tested above, and
    // empty slots.
    for (size_t i = 0; i < app.docs.size(); ++i)
        if (i != app.current_doc && app.docs[i] && record_has_unsaved_work(*app.docs[i])) return true;
    return false;
}

}  // namespace bw
