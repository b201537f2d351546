// The undo and redo history in a notebook file: a pool of distinct layer records and, per
// step, the pool indexes of its layers. The steps nearest the present go in first, within a
// 2 MiB budget for new records and images; older steps are left out.
#pragma once

#include <cstdint>
#include <optional>

#include "core/base/result.h"
#include "core/formats/notebook_writer.h"

namespace bw {

// What the history may add to a file: new pool records' compact text plus new images' PNGs.
inline constexpr uint64_t kHistoryBudget = 2'097'152;

// The history of the snapshot, with the PNG entries of the steps kept added to the
// container; nothing when the snapshot has no steps. Fails only with the error of a layer
// conversion or of the container.
Result<std::optional<FileDocOut::History>> convert_history(const SaveSnapshot& snap, WriteContext& ctx);

}  // namespace bw
