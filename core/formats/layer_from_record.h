// Turning one layer record of a notebook file back into a layer, for the page and for the
// history pool alike: image entries are read and decoded once per load, image objects and
// ink layers are rebuilt, and every problem is sorted into "left out" (content this version
// cannot show) or a failure with its message. One load has one budget for the memory of
// what it builds and the time of its ink replay, counted before anything is built.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <unordered_map>

#include "core/base/result.h"
#include "core/formats/container_reader.h"
#include "core/formats/document_file.h"
#include "core/model/layer.h"

namespace bw {

// Largest distance of a layer from the page corner, on either axis, once placed.
inline constexpr int64_t kMaxLayerPosition = 16'777'216;

// Size limits of images, ink boxes and image-object targets read from a file: the editor's
// own limits for one layer.
inline constexpr uint32_t kRecordMaxSide = 16384;
inline constexpr uint64_t kRecordMaxArea = 120'000'000;

// Replaying ink costs time, not memory: about the area of its dabs. A load may paint this
// many dab pixels (some ten seconds of the thread pool's work): a notebook drawn over with
// the editor's pens, replayed together with every version of its ink that the undo history
// keeps, needs a fraction of it.
inline constexpr uint64_t kInkReplayWork = 40'000'000'000;

// What one load may take. Memory: everything the opened document will hold, counted in
// bytes before it is built (4 bytes for each pixel of each buffer a layer or history step
// gets, and the layer records themselves). Time: the dab pixels of ink replay.
struct LoadBudget {
    uint64_t bytes_left = 0;
    uint64_t replay_left = kInkReplayWork;
    // Takes `bytes` from the budget; false (taking nothing) when not that many are left.
    bool take(uint64_t bytes);
    bool take_pixels(uint64_t pixels);  // 4 bytes each
};

// The memory of one load: half of what the machine has available (`available_memory`),
// so that the document opened can still be shown (its layers become textures of the same
// size) and edited (changed layers are copied for the undo history).
uint64_t load_memory_bound();

// What one layer built from `record` holds besides its pixels; a history step holds this for
// each layer it lists.
uint64_t layer_record_bytes(const FileLayer& record);
uint64_t layer_bytes(const Layer& layer);

// About how many dab pixels replaying `strokes` onto a width × height image paints: per
// segment, its length within reach of the image over the dab spacing (a quarter of the
// radius, at least half a pixel), times the dab's square.
uint64_t ink_replay_work(const StrokeList& strokes, uint32_t width, uint32_t height);

// "O arquivo é pesado demais para abrir neste aparelho.", translated: the load's memory or
// its time for ink replay is spent.
std::string too_heavy_message();

// tr("imagem grande demais") + " (W × H)".
std::string image_too_large_message(uint64_t width, uint64_t height);

// Everything one load shares between its conversions.
struct LoadContext {
    const ContainerReader& reader;
    LoadBudget budget;
    // Decoded images by entry name, and by where their data lies, so that directory records
    // sharing one local entry decode it once.
    std::unordered_map<std::string, SharedPixels> images;
    std::map<std::tuple<uint64_t, uint64_t, uint64_t, uint32_t, uint16_t>, SharedPixels> images_by_data;

    LoadContext(const ContainerReader& r, LoadBudget b) : reader(r), budget(b) {}
};

// A converted record: the layer (no id yet) and the record's "pos" in file coordinates.
// A pixel layer gets its `x`, `y` when placed; a shape's points are still relative to "pos".
struct ConvertedLayer {
    Layer layer;
    int64_t pos_x = 0, pos_y = 0;
};

// The record's identity: its compact JSON with the keys in record order and the object's
// keys sorted. Two records with the same key are the same layer. Empty if it cannot be made.
std::string layer_key(const FileLayer& record);

// The layer of one record; nothing when the record is left out (an object this version does
// not know or cannot represent); a failure with its message when an image entry is missing,
// damaged, too large or undecodable, or the load's budget is spent.
Result<std::optional<ConvertedLayer>> layer_from_record(const FileLayer& record, LoadContext& ctx);

// The layers of `records` (nothing for each one left out), as `layer_from_record` one after
// the other gives them, with the first failure in record order; the images are decoded and
// the layers rebuilt on the thread pool.
Result<std::vector<std::optional<ConvertedLayer>>> convert_records(std::span<const FileLayer* const> records,
                                                                   LoadContext& ctx);

}  // namespace bw
