// What a save writes, taken from the document on the interface thread: the layers (pixel
// buffers, image objects and strokes shared, not copied), the page, the notebook settings,
// the request's options and the history, so that another thread can write it while editing
// goes on. Fixes the notebook's save anchor on first use.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "core/formats/document_file.h"
#include "core/model/document.h"
#include "core/model/fingerprint.h"

namespace bw {

// The view to restore when a notebook is opened: page coordinates and zoom.
struct SaveView {
    double x = 0, y = 0;
    float zoom = 1;
};

struct SaveRequest {
    GridMode grid = GridMode::Off;
    std::optional<SaveView> view;
    bool with_history = false;
};

// At most this many of the most recent steps of each history list are saved.
inline constexpr size_t kSavedHistorySteps = 60;

struct SaveSnapshot {
    std::vector<Layer> layers;  // bottom first
    uint32_t width = 0, height = 0;
    bool notebook = false;
    Rgba paper{255, 255, 255, 255};
    bool paper_export = true;
    GridMode grid = GridMode::Off;
    std::optional<SaveView> view;
    bool with_history = false;
    std::optional<std::pair<int64_t, int64_t>> save_anchor;
    int64_t origin_x = 0, origin_y = 0;
    // Subtracted from every position written: (0, 0) for an image; for a notebook its origin
    // plus its save anchor, so that saved positions stay the same from one save to the next.
    int64_t offset_x = 0, offset_y = 0;
    std::vector<UndoStep> undo, redo;  // oldest first, without selections
};

// The snapshot of the document for one save. A notebook without a save anchor gets one:
// the top-left corner of the content of its oldest layer that has any, rounded down to a
// multiple of 32, less the origin; it never changes afterwards. Changes nothing else.
SaveSnapshot make_save_snapshot(Document& doc, const SaveRequest& request);

}  // namespace bw
