// One open document: the page, the layer stack, the selection, the undo and redo
// histories, the notebook settings and the counters the change fingerprint is made from.
// The interface owns documents; every core operation takes the current one by reference.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/base/zeroed_allocator.h"
#include "core/model/layer.h"
#include "core/model/selection_mask.h"

namespace bw {

// Rectangle of pixels in one layer's buffer, x1 and y1 exclusive.
struct DirtyRect {
    uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const DirtyRect&) const = default;
};

// The smaller corner and the larger corner of the two.
DirtyRect join(const DirtyRect& a, const DirtyRect& b);

// Painting state of one stroke while it is drawn or replayed.
struct StrokeState {
    SharedPixels snapshot;  // target pixels when the stroke began (shared with its undo step)
    ZeroedFloats coverage;  // one per snapshot pixel: highest dab strength reached
    float last_x = 0, last_y = 0;  // stroke coordinates
    float last_pressure = 1.0f;
    double last_time = 0;  // kept for the canvas's speed estimate
    float speed = 0;
    int32_t mask_origin_x = 0, mask_origin_y = 0;  // canvas position of the stroke origin
    int64_t at_x = 0, at_y = 0;
    Rgba color{0, 0, 0, 255};
    float size = 8;
    PenKind pen = PenKind::Pen;
    bool vary = false;
};

// Per-pixel state of one erase gesture.
struct EraserState {
    std::vector<uint8_t> alpha;    // target alpha when the gesture began
    ZeroedFloats strength;         // highest erasing strength reached
    uint32_t width = 0, height = 0;
};

struct EraseGesture {
    LayerId layer = 0;
    int64_t at_x = 0, at_y = 0;  // the eraser stroke's origin
    float last_x = 0, last_y = 0;
    bool undo_due = false;
    bool notice_shown = false;
    bool object_mode = false;
    bool closed = false;  // the object eraser deleted a shape: nothing more happens
    std::optional<EraserState> state;
};

// One recorded state of the document for undo and redo.
struct UndoStep {
    std::vector<Layer> layers;
    uint32_t width = 0, height = 0;
    std::optional<SelectionMask> selection;
    int64_t origin_x = 0, origin_y = 0;
};

// One click of a selection dialog, so that it can be taken back.
struct SelectionHistoryEntry {
    std::optional<SelectionMask> selection;
    bool took_snapshot = true;
};

struct LayerDirty {
    LayerId layer = 0;
    DirtyRect rect;
};

struct Document {
    std::optional<LayerId> current_layer;
    std::optional<LayerId> ink_layer;
    std::optional<LayerDirty> dirty;
    std::optional<std::pair<int64_t, int64_t>> save_anchor;
    std::vector<Layer> layers;  // bottom first
    uint32_t width = 0, height = 0;
    std::vector<LayerId> selected_layers;
    std::vector<UndoStep> undo, redo;  // oldest first
    std::vector<SelectionHistoryEntry> selection_undo, selection_redo;
    std::optional<SelectionMask> selection;
    std::optional<SelectionMask> previous_selection;
    std::optional<std::string> message;  // already localised
    LayerId solo_layer = 0;
    std::optional<std::vector<std::pair<LayerId, bool>>> saved_visibility;
    std::optional<std::pair<LayerId, StrokeState>> pen_stroke;
    std::optional<EraseGesture> erase_gesture;
    uint64_t revision = 0;
    LayerId last_layer_id = 1;
    uint64_t paint_revision = 0;
    uint64_t history_revision = 0;
    int64_t pending_shift_x = 0, pending_shift_y = 0;
    int64_t origin_x = 0, origin_y = 0;
    Rgba paper{255, 255, 255, 255};
    // The newest undo step already covers the property edit in progress on the current layer.
    bool edit_merged = false;
    // The same for a style change of the text being edited on the canvas.
    bool text_style_merged = false;
    bool size_changed = false;
    bool layer_added = false;
    bool notebook = false;
    bool paper_export = true;

    // Issues a new layer id (never reused within the document).
    LayerId new_layer_id() { return ++last_layer_id; }
    Layer* find_layer(LayerId id);
    const Layer* find_layer(LayerId id) const;
    // Index of the layer in `layers`, or nothing.
    std::optional<size_t> layer_index(LayerId id) const;
    // Joins a painted rectangle into `dirty` (replacing it when it names another layer).
    void mark_dirty(LayerId layer, const DirtyRect& rect);
};

// `current_layer` first (even when it no longer exists), then the multi-selection in order,
// without repeats and without layers that no longer exist.
std::vector<LayerId> selected_layer_ids(const Document& doc);

// Replaces the document's status message with an already localised text.
void set_document_status(Document& doc, std::string text);

}  // namespace bw
