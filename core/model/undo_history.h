// Undo by whole snapshots: a step records the layer stack (pixels shared, not copied), the
// page size, the selection and the notebook origin. The undo and redo commands themselves
// belong to the interface, which calls these in the documented order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/model/document.h"

namespace bw {

// Byte budget of the history: a page-sized RGBA layer per step, plus the selection.
inline constexpr uint64_t kUndoBudgetBytes = 1ull << 30;
inline constexpr size_t kUndoMinSteps = 4;
inline constexpr size_t kUndoMaxSteps = 60;

// How many steps the document's history keeps at its current page size and selection.
size_t undo_step_limit(const Document& doc);

// Records the current state as one undo step, trims the oldest steps to the limit and
// empties the redo history.
void push_undo_snapshot(Document& doc);

// Puts the step's state into the document and returns the replaced state as a step.
UndoStep swap_layer_stack(Document& doc, UndoStep step);

// A step of the given layers and size with the document's selection and origin.
UndoStep make_undo_step(const Document& doc, std::vector<Layer> layers, uint32_t width, uint32_t height);

// Moves one step from `undo` to `redo` (or back); false when the list was empty.
bool apply_undo(Document& doc);
bool apply_redo(Document& doc);

// Clears every history-like state after a load or a content replacement.
void reset_document_state(Document& doc);

}  // namespace bw
