/*
 * Writes a snapshot as a container, redoing as little as it can from one save to the next.
 * prepare_layers runs the costly work (alpha boxes, hashes, PNG encoding, ink records) on the
 * thread pool and leaves the results in the WriteContext. convert_layer then goes through the
 * layers in order, adding image entries and collecting each layer's JSON, and the history follows
 * with the same context. "document.json" is added last, once all of its parts exist. Lookups try
 * this save's results before the SaveCache, which is replaced after the container has been
 * finished.
 */
#include "core/formats/notebook_writer.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "core/base/hash.h"
#include "core/base/numeric.h"
#include "core/base/thread_pool.h"
#include "core/base/tr.h"
#include "core/formats/history_writer.h"
#include "core/formats/png_encoder.h"

namespace bw {
namespace {

// The reader's limits, which every save keeps so that the file always reopens.
constexpr uint64_t kDocumentLimit = 268'435'456;  // "document.json", 256 MiB
constexpr uint32_t kMaxImageSide = 16384;
constexpr uint64_t kMaxImagePixels = 120'000'000;

// Subtracts as unsigned because signed overflow is undefined. Extreme positions wrap modulo 2^64,
// and adding the offset back with the same wrapping restores them.
int64_t wrapping_sub(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b)); }

// An empty image is refused too. The area is computed in 64 bits: at width 16384 a height of 7324
// fits (119,996,416 pixels) and 7325 does not.
bool within_image_limits(uint32_t w, uint32_t h) {
    return w >= 1 && h >= 1 && w <= kMaxImageSide && h <= kMaxImageSide && uint64_t{w} * h <= kMaxImagePixels;
}

std::string image_too_large(uint32_t w, uint32_t h) {
    return std::string(tr("imagem grande demais")) + " (" + std::to_string(w) + " \xC3\x97 " + std::to_string(h) + ")";
}

// Nothing is copied: the view keeps the stride of the whole buffer, so a 10-pixel crop of a
// 100-pixel buffer still steps 400 bytes per row. The buffer must outlive the view.
RgbaView crop(const PixelBuffer& b, const PixelRect& r) {
    return RgbaView{b.pixel(r.x0, r.y0), r.x1 - r.x0, r.y1 - r.y0, size_t{b.width} * 4};
}

uint64_t mix(uint64_t h, uint64_t v) {
    // One step of a multiply-xorshift mix: enough for a hash table key.
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

// The pointer leads into one of the two maps, or is null when neither has the key.
const CachedLayer* find_cached(const WriteContext& ctx, const LayerKey& key) {
    if (auto it = ctx.new_layers.find(key); it != ctx.new_layers.end()) return &it->second;
    if (auto it = ctx.cache.layers_by_key.find(key); it != ctx.cache.layers_by_key.end()) return &it->second;
    return nullptr;
}

PngBytes find_png(const WriteContext& ctx, uint64_t hash) {
    if (auto it = ctx.new_pngs.find(hash); it != ctx.new_pngs.end()) return it->second;
    if (auto it = ctx.cache.png_by_hash.find(hash); it != ctx.cache.png_by_hash.end()) return it->second;
    return nullptr;
}

// Keyed by serial, which is right as long as a serial stands for unchanging pixels. A fully
// transparent buffer is remembered as an empty box, so it is not scanned again.
const std::optional<PixelRect>& box_of(WriteContext& ctx, const PixelBuffer& pixels) {
    auto it = ctx.boxes.find(pixels.serial());
    if (it == ctx.boxes.end()) it = ctx.boxes.emplace(pixels.serial(), alpha_bounds(pixels)).first;
    return it->second;
}

// The map must match the view: whole_hashes for a whole buffer, box_hashes for its visible box.
// One buffer can have both hashes, and mixing the maps would name the wrong image.
uint64_t hash_of(std::unordered_map<uint64_t, uint64_t>& known, const PixelBuffer& pixels, const RgbaView& view) {
    auto it = known.find(pixels.serial());
    if (it == known.end()) it = known.emplace(pixels.serial(), image_hash(view)).first;
    return it->second;
}

// An ink layer's record: the box of its visible pixels, the strokes relative to it.
FileInk ink_record(const PixelContent& px, const PixelRect& box, int64_t ox, int64_t oy) {
    // Requires px.ink to be set. With the layer at 50, offset 128 and box.x0 = 5, the record goes
    // to -73 and a stroke at 12 becomes 7; the sum -66 equals 50 + 12 - 128, so nothing moves.
    FileInk ink;
    ink.x = wrapping_sub(px.x, ox) + box.x0;
    ink.y = wrapping_sub(px.y, oy) + box.y0;
    ink.w = box.x1 - box.x0;
    ink.h = box.y1 - box.y0;
    ink.strokes = **px.ink;
    for (Stroke& s : ink.strokes) {
        s.at_x -= box.x0;
        s.at_y -= box.y0;
    }
    return ink;
}

// Splits the coordinates into a whole-pixel corner and small offsets from it. With a.x = 130.5,
// b.x = 120.25 and offset 128, the corner is 120, stored as -8, and the points become 10.5 and
// 0.25.
FileShape shape_record(const ShapeObject& s, int64_t ox, int64_t oy) {
    // fmin takes the other operand when one is NaN.
    const float fx = std::floor(std::fmin(s.a.x, s.b.x));
    const float fy = std::floor(std::fmin(s.a.y, s.b.y));
    FileShape r;
    r.x = wrapping_sub(sat_cast<int64_t>(fx), ox);
    r.y = wrapping_sub(sat_cast<int64_t>(fy), oy);
    r.tool = s.tool;
    r.a = {s.a.x - fx, s.a.y - fy};
    r.b = {s.b.x - fx, s.b.y - fy};
    r.angle = s.angle;
    r.text = s.text;
    r.style = s.style;
    return r;
}

}  // namespace

size_t LayerKeyHash::operator()(const LayerKey& k) const {
    uint64_t h = std::hash<std::string>()(k.name);
    h = mix(h, k.pixels);
    h = mix(h, reinterpret_cast<uintptr_t>(k.image));
    h = mix(h, reinterpret_cast<uintptr_t>(k.ink));
    // Both casts to 32 bits matter: a negative y widened directly would fill the upper half with
    // ones and wipe out x.
    h = mix(h, (uint64_t{static_cast<uint32_t>(k.x)} << 32) | static_cast<uint32_t>(k.y));
    h = mix(h, static_cast<uint64_t>(k.offset_x));
    h = mix(h, static_cast<uint64_t>(k.offset_y));
    h = mix(h, (uint64_t{k.opacity_bits} << 1) | (k.visible ? 1 : 0));
    return static_cast<size_t>(h);
}

SaveCache new_save_cache() { return {}; }

// The digits start at index 7, right after "images/", highest four bits first. Hash 0x2a gives
// "images/000000000000002a.png".
std::string image_entry_name(uint64_t hash) {
    static const char* const hex = "0123456789abcdef";
    std::string name = "images/0000000000000000.png";
    for (int i = 0; i < 16; ++i) name[7 + i] = hex[(hash >> (60 - 4 * i)) & 15];
    return name;
}

// The size goes in first, so a 2 by 8 and a 4 by 4 image with the same bytes differ. Rows are
// hashed without the bytes between them, so a crop hashes like a compact buffer with the same
// pixels.
uint64_t image_hash(const RgbaView& image) {
    uint8_t size[8];
    for (int i = 0; i < 4; ++i) {
        size[i] = static_cast<uint8_t>(image.width >> (8 * i));
        size[4 + i] = static_cast<uint8_t>(image.height >> (8 * i));
    }
    uint64_t h = fnv1a64(size);
    for (uint32_t y = 0; y < image.height; ++y) h = fnv1a64({image.row(y), size_t{image.width} * 4}, h);
    return h;
}

// Shapes have no key, so their records are written afresh each time. Image and ink are compared by
// address, meaning the same object and not merely equal content. Opacity is compared by its bits,
// which keeps equality in step with the hash even for NaN.
std::optional<LayerKey> layer_key(const Layer& layer, int64_t offset_x, int64_t offset_y) {
    const PixelContent* px = layer.pixels();
    if (!px) return std::nullopt;
    LayerKey k;
    k.name = layer.name;
    k.pixels = px->pixels->serial();
    k.image = px->image ? static_cast<const void*>(&**px->image) : nullptr;
    k.ink = px->ink ? static_cast<const void*>(&**px->ink) : nullptr;
    k.x = px->x;
    k.y = px->y;
    k.offset_x = offset_x;
    k.offset_y = offset_y;
    k.visible = layer.visible;
    k.opacity_bits = std::bit_cast<uint32_t>(layer.opacity);
    return k;
}

// A deferred image counts as written too, so later users of the same hash do not add it again. On
// failure the hash stays unmarked.
Status add_image_entry(WriteContext& ctx, uint64_t hash, const std::string& name, const PngBytes& png) {
    if (ctx.deferred_images) {
        ctx.deferred_images->push_back(DeferredImage{name, hash, png});
    } else if (Status s = add_entry(ctx.container, name, *png, false); !s) {
        return s;
    }
    ctx.written_images[hash] = name;
    return {};
}

Result<std::string> store_image(WriteContext& ctx, const RgbaView& image, uint64_t hash) {
    std::string name = image_entry_name(hash);
    // Noted before the early return below: a layer must list an image even when another layer has
    // already written it, or its cached record would be incomplete.
    if (ctx.layer_images) ctx.layer_images->emplace_back(hash, name);
    if (ctx.written_images.count(hash)) return name;
    ctx.used_hashes.insert(hash);
    PngBytes png = find_png(ctx, hash);
    if (!png) {
        // Checked just before encoding; a PNG found by its hash is used as it is.
        if (!within_image_limits(image.width, image.height)) return fail(image_too_large(image.width, image.height));
        auto encoded = encode_png(image);
        if (!encoded) return std::move(encoded).take_error();
        png = std::make_shared<const std::vector<uint8_t>>(std::move(*encoded));
        ctx.new_pngs.emplace(hash, png);
    }
    if (Status s = add_image_entry(ctx, hash, name, png); !s) return std::move(s).take_error();
    return name;
}

// The shared maps in ctx are changed between the parallel stages, not inside them. Within a stage
// each task writes to its own item and at most reads ctx.
void prepare_layers(std::span<const Layer> layers, int64_t offset_x, int64_t offset_y, WriteContext& ctx) {
    // One piece of work per buffer: the alpha box of a layer's pixels and, unless the layer
    // keeps ink, the image inside it; or an image object's source, whole.
    struct Item {
        const PixelBuffer* buffer;
        bool source;    // an image object's source
        bool hash_box;  // a painted layer: the pixels inside the box are stored
        std::optional<PixelRect> box;
        RgbaView view;  // the image to store, when there is one
        uint64_t hash = 0;
        PngBytes png;
    };
    std::vector<Item> items;
    // Layers that share a buffer produce one item. If an ink layer comes first, the item carries
    // no hash; a painted layer on the same buffer then gets its hash from hash_of in
    // convert_layer.
    std::unordered_set<uint64_t> seen_sources, seen_pixels;
    for (const Layer& l : layers) {
        const PixelContent* px = l.pixels();
        if (!px || find_cached(ctx, *layer_key(l, offset_x, offset_y))) continue;
        if (px->image) {
            const PixelBuffer& src = *(*px->image)->source;
            if (!ctx.whole_hashes.count(src.serial()) && seen_sources.insert(src.serial()).second)
                items.push_back(Item{&src, true, false, {}, view_of(src)});
        } else {
            const PixelBuffer& b = *px->pixels;
            const bool hash_box = !px->ink;
            // An ink layer needs just the box, while a painted one needs the hash of the box's
            // pixels as well.
            const bool known = ctx.boxes.count(b.serial()) && (!hash_box || ctx.box_hashes.count(b.serial()));
            if (!known && seen_pixels.insert(b.serial()).second) items.push_back(Item{&b, false, hash_box, {}, {}});
        }
    }
    parallel_for(items.size(), [&](size_t i) {
        Item& it = items[i];
        if (it.source) return;
        it.box = alpha_bounds(*it.buffer);
        // With nothing visible the view stays empty, and the item is left out of the images below.
        if (it.hash_box && it.box) it.view = crop(*it.buffer, *it.box);
    });
    std::vector<Item*> images;
    for (Item& it : items) {
        if (!it.source) ctx.boxes.emplace(it.buffer->serial(), it.box);
        if (it.view.data) images.push_back(&it);
    }
    // Ink layers with visible pixels store no image; their records (thousands of strokes,
    // maybe) are written while the images are encoded.
    struct Ink {
        const Layer* layer;
        LayerJson json;
    };
    std::vector<Ink> inks;
    for (const Layer& l : layers) {
        const PixelContent* px = l.pixels();
        // The order of the tests matters: boxes.at finds its entry because the loops above covered
        // each uncached layer without an image object. Ink layers with an empty box are left to
        // convert_layer.
        if (px && px->ink && !px->image && !find_cached(ctx, *layer_key(l, offset_x, offset_y)) &&
            !ctx.prepared_json.count(&l) && ctx.boxes.at(px->pixels->serial()))
            inks.push_back(Ink{&l, nullptr});
    }
    // Uses the same two calls as convert_layer, so a prepared record reads the same as one made
    // there.
    auto ink_json = [&](Ink& ink) {
        const PixelContent& px = *ink.layer->pixels();
        const FileObject object = ink_record(px, *ctx.boxes.at(px.pixels->serial()), offset_x, offset_y);
        ink.json = std::make_shared<const std::string>(
            write_file_layer(ink.layer->name, ink.layer->visible, ink.layer->opacity, object));
    };

    // Shares spare threads among the images, rounding up: 8 threads for 3 images give 3 each, and
    // 8 or more images give 1 each. The test for an empty list avoids a division by zero.
    const size_t threads = images.empty() ? 1 : (pool_concurrency() + images.size() - 1) / images.size();
    auto encode = [&](Item& it) {
        // A failure is left to `store_image`, which meets it again and reports it.
        if (!within_image_limits(it.view.width, it.view.height)) return;
        if (auto png = encode_png(it.view, kPngFastLevel, threads))
            it.png = std::make_shared<const std::vector<uint8_t>>(std::move(*png));
    };
    if (ctx.cache.png_by_hash.empty()) {
        // A first save: no cache can hold these images, so they are encoded while they are
        // hashed rather than after. Hashes first: each is one long serial pass.
        const size_t n = images.size();
        // With 3 images, task 1 hashes image 1 and task 4 encodes it, perhaps at the same moment.
        // That works because they write different fields and encoding does not read the hash.
        parallel_for(2 * n + inks.size(), [&](size_t i) {
            if (i < n) images[i]->hash = image_hash(images[i]->view);
            else if (i < 2 * n) encode(*images[i - n]);
            else ink_json(inks[i - 2 * n]);
        });
    } else {
        const size_t n = images.size();
        // Hashing has to finish before any encoding here, since the hash tells whether a PNG is
        // already at hand.
        parallel_for(n + inks.size(), [&](size_t i) {
            if (i < n) images[i]->hash = image_hash(images[i]->view);
            else ink_json(inks[i - n]);
        });
        // Each image that no cache holds is encoded once.
        std::unordered_set<uint64_t> queued;
        std::vector<Item*> missing;
        for (Item* it : images)
            if (!find_png(ctx, it->hash) && queued.insert(it->hash).second) missing.push_back(it);
        parallel_for(missing.size(), [&](size_t i) { encode(*missing[i]); });
    }
    // emplace keeps the first entry, so equal images end up sharing one PNG. A failed encoding
    // leaves no entry, which makes store_image try again.
    for (Item* it : images) {
        (it->source ? ctx.whole_hashes : ctx.box_hashes).emplace(it->buffer->serial(), it->hash);
        if (it->png) ctx.new_pngs.emplace(it->hash, std::move(it->png));
    }
    // Keyed by the layer's address, so the layers must stay where they are until convert_layer has
    // run. The offsets are stored because the record's positions depend on them.
    for (Ink& ink : inks) ctx.prepared_json.emplace(ink.layer, WriteContext::PreparedJson{offset_x, offset_y, std::move(ink.json)});
}

// Tries the cheapest source first: a cached record, then one prepared by prepare_layers, and
// otherwise a new record.
Result<LayerJson> convert_layer(const Layer& layer, int64_t offset_x, int64_t offset_y, WriteContext& ctx) {
    const std::optional<LayerKey> key = layer_key(layer, offset_x, offset_y);
    if (key) {
        if (const CachedLayer* hit = find_cached(ctx, *key)) {
            bool complete = true;
            // A cached record names image entries, so it can be used once each of them is in this
            // container. If a PNG is gone, the layer is rebuilt below; images added before that
            // point are marked as written and are not added twice.
            for (const auto& [hash, name] : hit->images) {
                if (ctx.written_images.count(hash)) continue;
                const PngBytes png = find_png(ctx, hash);
                if (!png) {
                    complete = false;
                    break;
                }
                ctx.used_hashes.insert(hash);
                if (Status s = add_image_entry(ctx, hash, name, png); !s) return std::move(s).take_error();
            }
            if (complete) {
                ctx.used_layers.insert(*key);
                return hit->json;
            }
        }
    }

    if (auto it = ctx.prepared_json.find(&layer);
        key && it != ctx.prepared_json.end() && it->second.offset_x == offset_x && it->second.offset_y == offset_y) {
        ctx.used_layers.insert(*key);
        // The image list is empty because an ink record refers to no image entry.
        ctx.new_layers.insert_or_assign(*key, CachedLayer{it->second.json, {}, *layer.pixels()});
        return it->second.json;
    }

    // While this list is set, store_image adds each image the layer uses. It is taken and reset
    // after the record is built, so later calls do not add to this layer's list.
    ctx.layer_images = ImageList{};
    FileObject object;
    if (const PixelContent* px = layer.pixels()) {
        const int64_t x = wrapping_sub(px->x, offset_x), y = wrapping_sub(px->y, offset_y);
        const PixelBuffer& pixels = *px->pixels;
        // An image object comes before ink, and its source is stored whole along with the
        // transform rather than as drawn pixels.
        if (px->image) {
            const ImageObject& io = **px->image;
            const PixelBuffer& src = *io.source;
            auto file = store_image(ctx, view_of(src), hash_of(ctx.whole_hashes, src, view_of(src)));
            if (!file) return std::move(file).take_error();
            object = FileImage{x, y, std::move(*file), FileTransform{io.w, io.h, io.angle, io.filter}};
        } else if (const auto& box = box_of(ctx, pixels); box && px->ink) {
            object = ink_record(*px, *box, offset_x, offset_y);
        } else if (box) {
            const RgbaView view = crop(pixels, *box);
            auto file = store_image(ctx, view, hash_of(ctx.box_hashes, pixels, view));
            if (!file) return std::move(file).take_error();
            // The stored image starts at the box, so the position moves with it: a layer at 40
            // with box->x0 = 6 is written at 46.
            object = FileImage{x + box->x0, y + box->y0, std::move(*file), std::nullopt};
        } else {
            // A fully transparent layer keeps its position and names no image.
            object = FileImage{x, y, std::nullopt, std::nullopt};
        }
    } else {
        object = shape_record(*layer.shape(), offset_x, offset_y);
    }
    ImageList images = std::move(*ctx.layer_images);
    ctx.layer_images.reset();

    auto json = std::make_shared<const std::string>(write_file_layer(layer.name, layer.visible, layer.opacity, object));
    if (key) {
        ctx.used_layers.insert(*key);
        ctx.new_layers.insert_or_assign(*key, CachedLayer{json, std::move(images), *layer.pixels()});
    }
    return LayerJson(json);
}

Result<std::vector<uint8_t>> write_notebook_container(const SaveSnapshot& snap, SaveCache& cache) {
    WriteContext ctx(cache);
    const std::string_view media = kNotebookMediaType;
    if (Status s = add_entry(ctx.container, "mimetype", {reinterpret_cast<const uint8_t*>(media.data()), media.size()}, false); !s)
        return std::move(s).take_error();

    FileDocOut doc;
    prepare_layers(snap.layers, snap.offset_x, snap.offset_y, ctx);
    // Room for the page's images at once, rather than growing (and copying) step by step.
    size_t image_bytes = 0;
    // This is an estimate: an image shared by several cached layers is counted for each. The last
    // mebibyte leaves room for the other entries.
    for (const auto& [h, png] : ctx.new_pngs) image_bytes += png->size();
    for (const Layer& l : snap.layers)
        if (const auto key = layer_key(l, snap.offset_x, snap.offset_y))
            if (const CachedLayer* hit = find_cached(ctx, *key))
                for (const auto& image : hit->images)
                    if (const PngBytes png = find_png(ctx, image.first)) image_bytes += png->size();
    ctx.container.bytes.reserve(ctx.container.bytes.size() + image_bytes + (size_t{1} << 20));
    // Runs serially, since each call may append to the container, and the order of the layers is
    // kept in the document.
    for (const Layer& l : snap.layers) {
        auto json = convert_layer(l, snap.offset_x, snap.offset_y, ctx);
        if (!json) return std::move(json).take_error();
        doc.layers.push_back(std::move(*json));
    }

    FilePage& page = doc.page;
    page.notebook = snap.notebook;
    // A notebook's size is not stored, because the reader derives it from the content.
    if (!snap.notebook) {
        page.width = snap.width;
        page.height = snap.height;
    } else {
        page.paper = {snap.paper[0], snap.paper[1], snap.paper[2]};
        page.paper_export = snap.paper_export;
        page.grid = snap.grid;
        // The view is rounded to whole pixels before the offset is removed: x = 200.4 with offset
        // 128 is stored as 72.
        if (snap.view)
            page.view = FileView{wrapping_sub(round_sat<int64_t>(snap.view->x), snap.offset_x),
                                 wrapping_sub(round_sat<int64_t>(snap.view->y), snap.offset_y), snap.view->zoom};
    }

    // By now the context knows the images and layers written for the page.
    auto history = convert_history(snap, ctx);
    if (!history) return std::move(history).take_error();
    doc.history = std::move(*history);

    const std::string text = write_file_doc(doc);
    if (text.size() > kDocumentLimit)
        return fail(std::string(tr("Os traços e objetos do documento passaram de 256 MB, o limite do formato.")));
    if (Status s = add_entry(ctx.container, "document.json", {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, true); !s)
        return std::move(s).take_error();
    auto bytes = finish_container(std::move(ctx.container));
    if (!bytes) return bytes;

    // The cache now holds exactly what this save used.
    SaveCache kept;
    // Built aside because the lookups still read the old cache. Entries this save did not use drop
    // out, which keeps the cache from growing with each save. A save that failed earlier has
    // returned before this point and leaves the old cache in place.
    for (uint64_t h : ctx.used_hashes)
        if (PngBytes p = find_png(ctx, h)) kept.png_by_hash.emplace(h, std::move(p));
    for (const LayerKey& k : ctx.used_layers)
        if (const CachedLayer* c = find_cached(ctx, k)) kept.layers_by_key.emplace(k, *c);
    cache = std::move(kept);
    return bytes;
}

}  // namespace bw
