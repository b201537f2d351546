/*
 * Packs the snapshot's undo and redo steps into lists of indexes over one shared pool of layer
 * records. convert_history runs convert_list on undo and then on redo, so undo has first claim on
 * the budget and redo can reuse its records. convert_list goes from the newest step back, adds a
 * step's new records to the pool as a trial, and either commits the step with its images or rolls
 * back what it added and stops.
 */
#include "core/formats/history_writer.h"

#include <algorithm>
#include <string_view>

namespace bw {
namespace {

struct Pool {
    std::vector<LayerJson> records;
    std::unordered_map<LayerKey, size_t, LayerKeyHash> by_identity;
    std::unordered_map<std::string_view, size_t> by_json;  // views of the records' texts
    uint64_t total = 0;                                      // bytes counted against the budget
};

// Goes through unsigned because signed overflow is undefined; negating the lowest int64_t gives
// that same value back.
int64_t wrapping_add(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b)); }
int64_t wrapping_neg(int64_t a) { return static_cast<int64_t>(uint64_t{0} - static_cast<uint64_t>(a)); }

// Converts one list, newest step first, until a step does not fit; returns it oldest first.
Result<std::vector<FileStep>> convert_list(const std::vector<UndoStep>& steps, const SaveSnapshot& snap, Pool& pool,
                                           WriteContext& ctx) {
    std::vector<FileStep> out;
    for (size_t n = steps.size(); n-- > 0;) {
        const UndoStep& step = steps[n];
        // Every step is written in the frame of the page's own layers.
        int64_t ox, oy;
        if (snap.save_anchor) {
            ox = wrapping_add(step.origin_x, snap.save_anchor->first);
            oy = wrapping_add(step.origin_y, snap.save_anchor->second);
        } else {
            // For example, step origin 10 and page origin 4 give ox 6, stored as at_x -6.
            ox = wrapping_add(step.origin_x, wrapping_neg(snap.origin_x));
            oy = wrapping_add(step.origin_y, wrapping_neg(snap.origin_y));
        }
        // Images gather here and reach the container only once the step is known to fit.
        ctx.deferred_images.emplace();
        const size_t pool_size = pool.records.size();
        uint64_t new_bytes = 0;
        std::vector<LayerKey> added_keys;
        std::vector<std::string_view> added_texts;
        FileStep fs;
        fs.width = step.width;
        fs.height = step.height;
        fs.at_x = wrapping_neg(ox);
        fs.at_y = wrapping_neg(oy);

        prepare_layers(step.layers, ox, oy, ctx);
        for (const Layer& layer : step.layers) {
            const auto key = layer_key(layer, ox, oy);
            if (key) {
                // A known identity skips the conversion; layers without a key, or with a new one,
                // are still matched by their text below.
                if (auto it = pool.by_identity.find(*key); it != pool.by_identity.end()) {
                    fs.layers.push_back(it->second);
                    continue;
                }
            }
            auto json = convert_layer(layer, ox, oy, ctx);
            if (!json) {
                ctx.deferred_images.reset();
                return std::move(json).take_error();
            }
            size_t index;
            if (auto it = pool.by_json.find(**json); it != pool.by_json.end()) {
                index = it->second;
            } else {
                index = pool.records.size();
                pool.records.push_back(*json);
                const std::string_view text = *pool.records.back();
                pool.by_json.emplace(text, index);
                added_texts.push_back(text);
                new_bytes += text.size();
            }
            // Only keys inserted here are noted, so a rollback leaves those of kept steps alone.
            if (key && pool.by_identity.emplace(*key, index).second) added_keys.push_back(*key);
            fs.layers.push_back(index);
        }

        std::vector<DeferredImage> images = std::move(*ctx.deferred_images);
        ctx.deferred_images.reset();
        uint64_t image_bytes = 0;
        for (const auto& d : images) image_bytes += d.png->size();

        // A sum of exactly 2,097,152 bytes still fits. Reused records cost nothing, and the step's
        // own index list is not counted.
        if (pool.total + new_bytes + image_bytes <= kHistoryBudget) {
            for (const auto& d : images)
                if (Status s = add_entry(ctx.container, d.name, *d.png, false); !s) return std::move(s).take_error();
            pool.total += new_bytes + image_bytes;
            out.push_back(std::move(fs));
            continue;
        }
        // The step does not fit: it and every older step of this list stay out, and the
        // other list may still store what this one held back.
        for (const auto& d : images) ctx.written_images.erase(d.hash);
        // The views are dropped before the resize, which may free the text they point to and that
        // the erase still has to hash.
        for (const auto& t : added_texts) pool.by_json.erase(t);
        for (const auto& k : added_keys) pool.by_identity.erase(k);
        pool.records.resize(pool_size);
        // Stopping, rather than trying older and smaller steps, keeps the stored list free of
        // gaps.
        break;
    }
    std::reverse(out.begin(), out.end());
    return out;
}

}  // namespace

Result<std::optional<FileDocOut::History>> convert_history(const SaveSnapshot& snap, WriteContext& ctx) {
    if (snap.undo.empty() && snap.redo.empty()) return std::optional<FileDocOut::History>();
    Pool pool;
    auto undo = convert_list(snap.undo, snap, pool, ctx);
    if (!undo) return std::move(undo).take_error();
    auto redo = convert_list(snap.redo, snap, pool, ctx);
    if (!redo) return std::move(redo).take_error();
    // Present even when no step fitted, with empty lists.
    FileDocOut::History h;
    h.objects = std::move(pool.records);
    h.undo = std::move(*undo);
    h.redo = std::move(*redo);
    return std::optional<FileDocOut::History>(std::move(h));
}

}  // namespace bw
