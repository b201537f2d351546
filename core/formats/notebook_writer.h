// Turns a save snapshot into the bytes of a ".bwnb" container: "mimetype", one stored PNG
// entry per distinct image (named by its FNV-1a hash), then the deflated "document.json".
// A `SaveCache` kept between saves lets unchanged layers and images skip their conversion
// and PNG encoding. Writing the bytes to disk is the caller's business.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/base/result.h"
#include "core/formats/document_file.h"
#include "core/formats/save_snapshot.h"
#include "core/formats/zip_writer.h"
#include "core/render/flatten.h"

namespace bw {

inline constexpr std::string_view kNotebookMediaType = "application/vnd.brushwright.notebook";

using PngBytes = std::shared_ptr<const std::vector<uint8_t>>;

// What identifies a pixel layer's content and placement without looking at its pixels.
struct LayerKey {
    std::string name;
    uint64_t pixels = 0;          // the buffer's serial (never reused)
    const void* image = nullptr;  // the image object, or none
    const void* ink = nullptr;    // the stroke list, or none
    int32_t x = 0, y = 0;
    int64_t offset_x = 0, offset_y = 0;  // the offset the layer is written with
    bool visible = true;
    uint32_t opacity_bits = 0;  // compared bit for bit
    bool operator==(const LayerKey&) const = default;
};

struct LayerKeyHash {
    size_t operator()(const LayerKey& k) const;
};

using ImageList = std::vector<std::pair<uint64_t, std::string>>;  // (image hash, entry name)

struct CachedLayer {
    LayerJson json;     // the layer record as last written
    ImageList images;   // the images it refers to
    // Held so that the identities in the key stay the document's: while they are shared, a
    // write to them makes a copy with a new identity.
    PixelContent content;
};

// Kept by one thread between its saves; a new cache is empty.
struct SaveCache {
    std::unordered_map<uint64_t, PngBytes> png_by_hash;
    std::unordered_map<LayerKey, CachedLayer, LayerKeyHash> layers_by_key;
};

SaveCache new_save_cache();

struct DeferredImage {
    std::string name;
    uint64_t hash = 0;
    PngBytes png;
};

// The state of one save, passed to every conversion (the history's included).
struct WriteContext {
    explicit WriteContext(SaveCache& c) : cache(c) {}

    ContainerWriter container;
    // Present while the history holds a step's images back until the step is known to fit.
    std::optional<std::vector<DeferredImage>> deferred_images;
    // Present while one layer is converted: the images it refers to.
    std::optional<ImageList> layer_images;
    std::unordered_map<uint64_t, std::string> written_images;
    SaveCache& cache;

    // What this save adds to the cache; merged into it only when the save succeeds, so that
    // a failed save leaves the cache as it was.
    std::unordered_map<uint64_t, PngBytes> new_pngs;
    std::unordered_map<LayerKey, CachedLayer, LayerKeyHash> new_layers;
    std::unordered_set<uint64_t> used_hashes;
    std::unordered_set<LayerKey, LayerKeyHash> used_layers;

    // Worked out ahead of the conversions on the thread pool, by buffer serial: alpha boxes,
    // and image hashes of whole buffers and of their alpha boxes.
    std::unordered_map<uint64_t, std::optional<PixelRect>> boxes;
    std::unordered_map<uint64_t, uint64_t> whole_hashes, box_hashes;
    // Records of ink layers made ahead, by layer, for the offset they were made with.
    struct PreparedJson {
        int64_t offset_x = 0, offset_y = 0;
        LayerJson json;
    };
    std::unordered_map<const Layer*, PreparedJson> prepared_json;
};

// Writes a complete notebook container for one save. Unchanged layers and images are taken
// from `cache` without encoding them again; the cache keeps exactly what this save used, or,
// when the save fails, what it held before. Errors: the container's 4 GiB and entry limits,
// an image outside 1..16384 pixels a side or above 120,000,000 pixels, a "document.json"
// above 256 MiB (the reader's limits), each as a localised text.
Result<std::vector<uint8_t>> write_notebook_container(const SaveSnapshot& snap, SaveCache& cache);

// The pixel layer's key when written with the offset; nothing for a shape layer.
std::optional<LayerKey> layer_key(const Layer& layer, int64_t offset_x, int64_t offset_y);

// Converts one layer written with the offset into its compact record, storing its images.
Result<LayerJson> convert_layer(const Layer& layer, int64_t offset_x, int64_t offset_y, WriteContext& ctx);

// Works out, on the thread pool, the alpha boxes, image hashes and PNGs that converting these
// layers will need, so that the conversions themselves only look them up.
void prepare_layers(std::span<const Layer> layers, int64_t offset_x, int64_t offset_y, WriteContext& ctx);

// Stores the image once per container under its hash's name; returns the name.
Result<std::string> store_image(WriteContext& ctx, const RgbaView& image, uint64_t hash);

// Writes the PNG entry, or queues it while `deferred_images` is present; records the hash.
Status add_image_entry(WriteContext& ctx, uint64_t hash, const std::string& name, const PngBytes& png);

// "images/" + the hash as 16 lower-case hexadecimal digits + ".png".
std::string image_entry_name(uint64_t hash);

// The FNV-1a hash that names an image: its width and height as 4 bytes little-endian each,
// then its pixels row by row.
uint64_t image_hash(const RgbaView& image);

}  // namespace bw
