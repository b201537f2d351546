// Reading a notebook file's undo history back into undo and redo steps. Layers identical to
// a page layer, or to each other across steps, get the same layer id, so that undo moves the
// same layer and not a look-alike. All or nothing: any problem drops the whole history.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/base/result.h"
#include "core/formats/document_file.h"
#include "core/formats/layer_from_record.h"
#include "core/model/document.h"

namespace bw {

// At most this many steps of each list are read: the most recent ones.
inline constexpr size_t kHistoryStepsRead = 60;

struct HistoryLimits {
    uint32_t max_side = 16384;
    uint64_t max_area = 120'000'000;
};

struct ReadHistory {
    std::vector<UndoStep> undo, redo;  // oldest first
};

// Converted records shared between the page and the history, by `layer_key` (nothing for a
// record left out): the same record is converted, and its ink replayed, once per load.
using ConvertedRecords = std::unordered_map<std::string, std::optional<ConvertedLayer>>;

// Rebuilds the steps of `history`. `ids` maps the keys of the installed page layers to their
// ids and grows with the ids issued here (from `doc.last_layer_id`, which stays advanced even
// on failure). Step sizes must keep within `limits`; positions are moved by the load shift.
// Fails without a message of its own for the user.
Result<ReadHistory> read_history(const FileHistory& history, LoadContext& ctx, ConvertedRecords& done,
                                 std::unordered_map<std::string, LayerId>& ids, Document& doc, int64_t shift_x,
                                 int64_t shift_y, const HistoryLimits& limits);

}  // namespace bw
