/*
 * Keeps undo and redo as two stacks of whole-document steps, the newest at the back.
 * push_undo_snapshot copies the current state onto the undo stack, so it has to run before the
 * edit it is meant to revert. apply_undo and apply_redo pop a step from one stack, exchange it
 * with the live state through swap_layer_stack and push the replaced state onto the other.
 */
#include "core/model/undo_history.h"

#include "core/base/background_release.h"

#include <algorithm>

namespace bw {

size_t undo_step_limit(const Document& doc) {
    const uint64_t pixels = static_cast<uint64_t>(doc.width) * doc.height;
    uint64_t cost = pixels * 4;
    if (doc.selection) {
        cost += pixels;
        // The outline travels with every step too; a noisy selection can have millions of
        // segments, so it counts towards the budget.
        cost += doc.selection->outline.size() * sizeof(OutlineSegment);
    }
    // A page with no area would otherwise divide by zero below.
    if (cost == 0) cost = 1;
    // Images share the notebooks' budget: sixty steps of a huge image would not fit in memory.
    const uint64_t limit = kUndoBudgetBytes / cost;
    // A 4000 x 4000 page costs 64,000,000 bytes a step, so 16 steps fit; a selection mask raises
    // that to 80,000,000 before its outline, leaving 13 at most. A 1000 x 1000 page would allow
    // 268 and is held to 60.
    return static_cast<size_t>(std::clamp<uint64_t>(limit, kUndoMinSteps, kUndoMaxSteps));
}

void push_undo_snapshot(Document& doc) {
    ++doc.history_revision;
    ++doc.revision;
    doc.edit_merged = false;
    doc.text_style_merged = false;
    doc.undo.push_back(make_undo_step(doc, clone_layers(doc.layers), doc.width, doc.height));
    const size_t limit = undo_step_limit(doc);
    // The steps that fall out hold the only copies of old pixels: they are freed off this
    // thread, which is the one starting the stroke.
    std::vector<UndoStep> gone = std::move(doc.redo);
    doc.redo.clear();
    if (doc.undo.size() > limit) {
        // With 61 steps and a limit of 60, only the first goes; a larger page or a new selection
        // lowers the limit, so several can go at once. The new step stays, since the limit is at
        // least 4.
        const auto end = doc.undo.end() - static_cast<ptrdiff_t>(limit);
        gone.insert(gone.end(), std::make_move_iterator(doc.undo.begin()), std::make_move_iterator(end));
        doc.undo.erase(doc.undo.begin(), end);
    }
    if (!gone.empty()) release_in_background(std::move(gone));
}

UndoStep make_undo_step(const Document& doc, std::vector<Layer> layers, uint32_t width, uint32_t height) {
    UndoStep s;
    s.layers = std::move(layers);
    s.width = width;
    s.height = height;
    s.selection = doc.selection;
    s.origin_x = doc.origin_x;
    s.origin_y = doc.origin_y;
    return s;
}

UndoStep swap_layer_stack(Document& doc, UndoStep step) {
    UndoStep prev;
    prev.layers = std::move(doc.layers);
    prev.width = doc.width;
    prev.height = doc.height;
    prev.selection = std::move(doc.selection);
    prev.origin_x = doc.origin_x;
    prev.origin_y = doc.origin_y;

    doc.layers = std::move(step.layers);
    doc.width = step.width;
    doc.height = step.height;
    doc.selection = std::move(step.selection);
    doc.origin_x = step.origin_x;
    doc.origin_y = step.origin_y;

    // Undoing a growth that moved the origin from 0 to 544 adds -544 here, while redoing it adds
    // 544.
    doc.pending_shift_x += doc.origin_x - prev.origin_x;
    doc.pending_shift_y += doc.origin_y - prev.origin_y;
    if (doc.width != prev.width || doc.height != prev.height) doc.size_changed = true;
    doc.edit_merged = false;
    doc.text_style_merged = false;
    doc.dirty.reset();
    if (doc.selection && (doc.selection->width != doc.width || doc.selection->height != doc.height))
        doc.selection.reset();
    // The restored stack may lack a layer added after the step was recorded, so ids that no longer
    // resolve are dropped.
    if (doc.ink_layer && !doc.find_layer(*doc.ink_layer)) doc.ink_layer.reset();
    std::erase_if(doc.selected_layers, [&](LayerId id) { return doc.find_layer(id) == nullptr; });
    if (doc.current_layer && !doc.find_layer(*doc.current_layer)) doc.current_layer.reset();
    return prev;
}

bool apply_undo(Document& doc) {
    if (doc.undo.empty()) return false;
    UndoStep step = std::move(doc.undo.back());
    doc.undo.pop_back();
    doc.redo.push_back(swap_layer_stack(doc, std::move(step)));
    return true;
}

bool apply_redo(Document& doc) {
    if (doc.redo.empty()) return false;
    UndoStep step = std::move(doc.redo.back());
    doc.redo.pop_back();
    doc.undo.push_back(swap_layer_stack(doc, std::move(step)));
    return true;
}

// Touches neither the layers nor current_layer and counts no revision; replace_layers does its own
// counting first.
void reset_document_state(Document& doc) {
    doc.undo.clear();
    doc.redo.clear();
    doc.edit_merged = false;
    doc.text_style_merged = false;
    doc.selection.reset();
    doc.previous_selection.reset();
    doc.selected_layers.clear();
    doc.selection_undo.clear();
    doc.selection_redo.clear();
    doc.saved_visibility.reset();
    doc.ink_layer.reset();
    doc.pen_stroke.reset();
    doc.erase_gesture.reset();
}

}  // namespace bw
