/*
 * Gathers what one save needs from the live document and the request into a SaveSnapshot. A
 * notebook first gets its save anchor, because the write offset is computed from it, and the
 * history lists are cut down to their newest steps.
 */
#include "core/formats/save_snapshot.h"

#include <algorithm>

#include "core/render/layer_ops.h"

namespace bw {
namespace {

// Positions move by whole 32-pixel steps so that a later anchor-relative shift stays small.
int64_t floor32(int64_t v) { return v & ~int64_t{31}; }

// With 75 steps and the limit of 60, first is 15 and steps 15 to 74 are kept in their order; a
// list of 60 or fewer is kept whole.
std::vector<UndoStep> recent_steps(const std::vector<UndoStep>& steps) {
    std::vector<UndoStep> out;
    const size_t first = steps.size() > kSavedHistorySteps ? steps.size() - kSavedHistorySteps : 0;
    out.reserve(steps.size() - first);
    for (size_t i = first; i < steps.size(); ++i) {
        UndoStep s;
        s.layers = clone_layers(steps[i].layers);
        s.width = steps[i].width;
        s.height = steps[i].height;
        s.origin_x = steps[i].origin_x;
        s.origin_y = steps[i].origin_y;
        out.push_back(std::move(s));
    }
    return out;
}

}  // namespace

SaveSnapshot make_save_snapshot(Document& doc, const SaveRequest& request) {
    // A notebook without any content leaves here still without an anchor: its offset stays (0, 0)
    // and the next save looks again.
    if (doc.notebook && !doc.save_anchor) {
        // The oldest layer with content: by id, so that later layers never move the anchor.
        std::vector<const Layer*> by_id;
        for (const Layer& l : doc.layers) by_id.push_back(&l);
        std::sort(by_id.begin(), by_id.end(), [](const Layer* a, const Layer* b) { return a->id < b->id; });
        for (const Layer* l : by_id) {
            if (const auto b = layer_content_bounds(doc, *l)) {
                // With x0 = 70 and origin_x = 10 the anchor is 64 - 10 = 54, and offset_x below
                // becomes 10 + 54 = 64. Negative positions round down too: -5 gives -32.
                doc.save_anchor = std::pair{floor32(b->x0) - doc.origin_x, floor32(b->y0) - doc.origin_y};
                break;
            }
        }
    }
    SaveSnapshot s;
    s.layers = clone_layers(doc.layers);
    s.width = doc.width;
    s.height = doc.height;
    s.notebook = doc.notebook;
    s.paper = doc.paper;
    s.paper_export = doc.paper_export;
    s.grid = request.grid;
    s.view = request.view;
    s.with_history = request.with_history;
    s.save_anchor = doc.save_anchor;
    s.origin_x = doc.origin_x;
    s.origin_y = doc.origin_y;
    if (doc.notebook && doc.save_anchor) {
        s.offset_x = doc.origin_x + doc.save_anchor->first;
        s.offset_y = doc.origin_y + doc.save_anchor->second;
    }
    if (request.with_history) {
        s.undo = recent_steps(doc.undo);
        s.redo = recent_steps(doc.redo);
    }
    return s;
}

}  // namespace bw
