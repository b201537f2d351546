/*
 * Turns the stored undo and redo lists into steps the document can hold, converting records with
 * equal keys once and cloning the result wherever a step lists it. read_history charges the load
 * budget, computes keys, converts what `done` lacks and fills a pool with one slot per stored
 * record; read_steps then walks each list against that pool. The pool has to be complete first,
 * since steps name layers by pool index. The `ids` map comes from the page and passes through
 * undo, then redo, so equal keys resolve to one id throughout.
 */
#include "core/formats/history_reader.h"

#include <algorithm>
#include <span>
#include <unordered_set>

#include "core/base/numeric.h"
#include "core/base/thread_pool.h"

namespace bw {
namespace {

// One per stored record, at the same index. An empty key means the record is shared with nothing;
// an empty layer means the conversion left it out, and steps skip it.
struct PoolSlot {
    std::string key;
    std::optional<ConvertedLayer> layer;
};

// The steps of a list that are read: the most recent ones.
std::span<const FileStep> steps_read(const std::vector<FileStep>& steps) {
    // With 75 steps, first is 15 and steps 15 to 74 are read; with 60 or fewer, all are.
    const size_t first = steps.size() > kHistoryStepsRead ? steps.size() - kHistoryStepsRead : 0;
    return std::span<const FileStep>(steps).subspan(first);
}

Result<std::vector<UndoStep>> read_steps(const std::vector<FileStep>& steps, const std::vector<PoolSlot>& pool,
                                         std::unordered_map<std::string, LayerId>& ids, Document& doc,
                                         int64_t shift_x, int64_t shift_y, const HistoryLimits& limits) {
    std::vector<UndoStep> out;
    std::unordered_set<LayerId> in_step;
    for (const FileStep& step : steps_read(steps)) {
        // A document that began without a page (the start document before a paste or a
        // capture) keeps that empty state as its oldest step: 0 × 0 without layers.
        const bool before_any_page = step.width == 0 && step.height == 0 && step.layers.empty();
        // With the default limits 16384 × 7324 (119,996,416) passes and 16384 × 7325 (120,012,800)
        // fails. The product is taken in 64 bits so that it cannot wrap below the limit. A 0 × 0
        // step that does list layers fails here too.
        if (!before_any_page && (step.width < 1 || step.height < 1 || step.width > limits.max_side ||
                                 step.height > limits.max_side || uint64_t(step.width) * step.height > limits.max_area))
            return fail("history step size out of range");
        UndoStep u;
        u.width = step.width;
        u.height = step.height;
        u.layers.reserve(step.layers.size());
        in_step.clear();
        for (uint64_t index : step.layers) {
            // A bad index or a left-out record costs the step that layer only; the load goes on.
            if (index >= pool.size() || !pool[index].layer) continue;
            const PoolSlot& slot = pool[index];
            Layer layer = clone_layer(slot.layer->layer);
            const int64_t x = sat_sub(slot.layer->pos_x, step.at_x);
            const int64_t y = sat_sub(slot.layer->pos_y, step.at_y);
            // Checked while still 64-bit: narrowing first could turn a far position into a
            // plausible one.
            if (x < -kMaxLayerPosition || x > kMaxLayerPosition || y < -kMaxLayerPosition || y > kMaxLayerPosition)
                return fail("history layer too far");
            if (PixelContent* px = layer.pixels()) {
                px->x = int32_t(x);
                px->y = int32_t(y);
            } else if (ShapeObject* shape = layer.shape()) {
                // A shape's points are relative to its record's position, so they are moved, while
                // pixel content takes the position outright.
                shape->a = PointF{shape->a.x + float(x), shape->a.y + float(y)};
                shape->b = PointF{shape->b.x + float(x), shape->b.y + float(y)};
            }
            LayerId id;
            if (auto it = ids.find(slot.key); it != ids.end() && !slot.key.empty()) {
                id = it->second;
            } else {
                id = doc.new_layer_id();
                if (!slot.key.empty()) ids.emplace(slot.key, id);
            }
            // A record listed twice in one step still gives two distinct layers.
            if (!in_step.insert(id).second) {
                // The extra id is not put in `ids`, so later steps still find the first one under
                // this key.
                id = doc.new_layer_id();
                in_step.insert(id);
            }
            layer.id = id;
            u.layers.push_back(std::move(layer));
        }
        // The load shift enters the origin only; layers stay relative to the step. With at_x 30
        // and shift_x 5 the origin is -35, while a layer at pos_x 100 sits at 70.
        u.origin_x = sat_sub(0, sat_add(step.at_x, shift_x));
        u.origin_y = sat_sub(0, sat_add(step.at_y, shift_y));
        out.push_back(std::move(u));
    }
    return out;
}

}  // namespace

Result<ReadHistory> read_history(const FileHistory& history, LoadContext& ctx, ConvertedRecords& done,
                                 std::unordered_map<std::string, LayerId>& ids, Document& doc, int64_t shift_x,
                                 int64_t shift_y, const HistoryLimits& limits) {
    // Every layer the steps will hold is counted before anything is built: one layer record
    // for each index a step lists.
    uint64_t step_bytes = 0;
    for (const std::vector<FileStep>* list : {&history.undo, &history.redo})
        for (const FileStep& step : steps_read(*list)) step_bytes += sizeof(UndoStep) + step.layers.size() * sizeof(Layer);
    if (!ctx.budget.take(step_bytes)) return fail("history too heavy");

    // Pool records are converted once per key: records equal to a page layer, or to each
    // other, share one conversion (and its pixels).
    const size_t n = history.objects.size();
    std::vector<PoolSlot> pool(n);
    parallel_for(n, [&](size_t i) { pool[i].key = layer_key(history.objects[i]); });
    std::vector<const FileLayer*> todo;
    std::vector<std::string> todo_keys;
    std::unordered_map<std::string, size_t> queued;
    // The second loop must meet the queue in this same order. For keys A, empty, A, B with B
    // already in `done`, the queue holds records 0 and 1; below, record 0 takes result 0 and
    // enters `done`, record 1 takes result 1, and records 2 and 3 find theirs in `done`.
    for (size_t i = 0; i < n; ++i) {
        const std::string& key = pool[i].key;
        if (!key.empty() && (done.count(key) || queued.count(key))) continue;
        if (!key.empty()) queued.emplace(key, todo.size());
        todo.push_back(&history.objects[i]);
        todo_keys.push_back(key);
    }
    Result<std::vector<std::optional<ConvertedLayer>>> converted = convert_records(todo, ctx);
    if (!converted) return std::move(converted).take_error();
    size_t next = 0;
    for (size_t i = 0; i < n; ++i) {
        PoolSlot& slot = pool[i];
        std::optional<ConvertedLayer>* source = nullptr;
        if (auto it = done.find(slot.key); !slot.key.empty() && it != done.end()) {
            source = &it->second;
        } else if (slot.key.empty() || queued.at(slot.key) == next) {
            std::optional<ConvertedLayer>& fresh = (*converted)[next++];
            if (slot.key.empty()) {
                slot.layer = std::move(fresh);
                continue;
            }
            source = &done.emplace(slot.key, std::move(fresh)).first->second;
        }
        // The slot stays empty when the shared record was left out. The conversion itself remains
        // in `done`, so each slot gets a clone.
        if (source && *source)
            slot.layer = ConvertedLayer{clone_layer((*source)->layer), (*source)->pos_x, (*source)->pos_y};
    }
    // What each listed layer copies of its record: its name and a shape's text.
    uint64_t copied = 0;
    // sizeof(Layer) is taken off because the first charge already covered it.
    for (const std::vector<FileStep>* list : {&history.undo, &history.redo})
        for (const FileStep& step : steps_read(*list))
            for (uint64_t index : step.layers)
                if (index < pool.size() && pool[index].layer) copied += layer_bytes(pool[index].layer->layer) - sizeof(Layer);
    if (!ctx.budget.take(copied)) return fail("history too heavy");

    ReadHistory out;
    Result<std::vector<UndoStep>> undo = read_steps(history.undo, pool, ids, doc, shift_x, shift_y, limits);
    if (!undo) return std::move(undo).take_error();
    Result<std::vector<UndoStep>> redo = read_steps(history.redo, pool, ids, doc, shift_x, shift_y, limits);
    if (!redo) return std::move(redo).take_error();
    out.undo = std::move(*undo);
    out.redo = std::move(*redo);
    return out;
}

}  // namespace bw
