/*
 * Turns a document's JSON text into a FileDoc, and writes documents and single layers back as
 * JSON. One JsonReader is passed down through the helpers; a helper that fails returns false up
 * the chain, and the reader keeps the error until parse_file_doc asks for it. Entries past a limit
 * are still parsed, then dropped and flagged, so an oversized list gives a flagged, emptied result
 * and no error. The writers emit keys in the order of the key tables.
 */
#include "core/formats/document_file.h"

#include "core/base/numeric.h"

namespace bw {
namespace {

// A key's position in its table is its field number. The switch cases, the `seen` bits and the
// indexes into `f` all count by it, so moving a key means changing those too.
constexpr std::string_view kDocKeys[] = {"format", "version", "generator", "page", "layers", "history"};
constexpr std::string_view kLayerKeys[] = {"name", "visible", "opacity", "object"};
constexpr std::string_view kHistoryKeys[] = {"objects", "undo", "redo"};
constexpr std::string_view kStepKeys[] = {"size", "at", "layers"};
constexpr std::string_view kImagePageKeys[] = {"width", "height"};
constexpr std::string_view kNotebookKeys[] = {"paper", "paper_export", "grid", "view"};
constexpr std::string_view kViewKeys[] = {"x", "y", "zoom"};
constexpr std::string_view kGridNames[] = {"off", "auto", "opposite"};

// One bit per field number: bits({0, 1, 3}) is 1 + 2 + 8 = 11. Numbers must stay below 64.
constexpr uint64_t bits(std::initializer_list<int> fields) {
    uint64_t m = 0;
    for (int f : fields) m |= uint64_t{1} << f;
    return m;
}

bool has(uint64_t seen, uint64_t required) { return (seen & required) == required; }

template <class T, class ReadOne>
bool read_pair(JsonReader& r, T& a, T& b, ReadOne&& one) {
    if (!r.enter_array()) return false;
    if (!r.next_item() || !one(a) || !r.next_item() || !one(b)) return r.fail("pair of integers expected");
    // A third element fails like a missing one: [3, 4, 5] is not cut down to 3 and 4.
    if (r.next_item()) return r.fail("pair of integers expected");
    return r.ok();
}

bool read_layer(JsonReader& r, FileLayer& layer) {
    uint64_t seen;
    const bool ok = read_record(r, kLayerKeys, seen, [&](size_t i) {
        switch (i) {
            case 0: return r.read_string(layer.name);
            case 1: return r.read_bool(layer.visible);
            case 2: return r.read_f32(layer.opacity);
            default: return r.read(layer.object);
        }
    });
    if (!ok) return false;
    // Only field 3, "object", must be present; the others keep the values a new FileLayer starts
    // with.
    if (!has(seen, bits({3}))) return r.fail("layer without \"object\"");
    return true;
}

// A list of layers: those past kMaxStackLayers are read (a fault in them is still a fault)
// but not kept, and the list is marked `over`.
bool read_layers(JsonReader& r, std::vector<FileLayer>& out, bool& over) {
    if (!r.enter_array()) return false;
    while (r.next_item()) {
        if (out.size() >= kMaxStackLayers) {
            // Lives for one turn of the loop, so surplus layers take up the room of one at a time.
            FileLayer dropped;
            if (!read_layer(r, dropped)) return false;
            over = true;
            continue;
        }
        out.emplace_back();
        if (!read_layer(r, out.back())) return false;
    }
    return r.ok();
}

// `kept_left`: how many more indexes the step's list may keep.
bool read_step(JsonReader& r, FileStep& step, uint64_t& kept_left, bool& over) {
    uint64_t seen;
    const bool ok = read_record(r, kStepKeys, seen, [&](size_t i) {
        switch (i) {
            case 0: return read_pair(r, step.width, step.height, [&](uint32_t& v) { return r.read_u32(v); });
            case 1: return read_pair(r, step.at_x, step.at_y, [&](int64_t& v) { return r.read_i64(v); });
            default:
                if (!r.enter_array()) return false;
                while (r.next_item()) {
                    uint64_t index;
                    if (!r.read_u64(index)) return false;
                    // The budget is shared by the steps of one list. With 5 left and a step of 8
                    // indexes, 5 are kept, 3 are read and dropped, and later steps of the list
                    // keep none.
                    if (kept_left == 0 || step.layers.size() >= kMaxStackLayers) {
                        over = true;
                        continue;
                    }
                    step.layers.push_back(index);
                    --kept_left;
                }
                return r.ok();
        }
    });
    if (!ok) return false;
    if (!has(seen, bits({0, 1, 2}))) return r.fail("step without \"size\", \"at\" or \"layers\"");
    return true;
}

bool read_steps(JsonReader& r, std::vector<FileStep>& out, bool& over) {
    if (!r.enter_array()) return false;
    // Starts anew with each call, so undo and redo each get a full budget.
    uint64_t kept_left = kMaxListLayers;
    while (r.next_item()) {
        if (out.size() >= kMaxStackLayers) {  // a save keeps 60 steps of each list
            FileStep dropped;
            uint64_t none = 0;
            if (!read_step(r, dropped, none, over)) return false;
            over = true;
            continue;
        }
        out.emplace_back();
        if (!read_step(r, out.back(), kept_left, over)) return false;
    }
    return r.ok();
}

// A null history leaves `out` as it was. The record is built in a local and moved out only when
// whole, so a failure halfway does not touch `out` either.
bool read_history(JsonReader& r, std::optional<FileHistory>& out) {
    const auto t = r.peek();
    if (!t) return false;
    if (*t == JsonType::Null) return r.read_null();
    FileHistory h;
    uint64_t seen;
    const bool ok = read_record(r, kHistoryKeys, seen, [&](size_t i) {
        switch (i) {
            case 0: return read_layers(r, h.objects, h.over_limit);
            case 1: return read_steps(r, h.undo, h.over_limit);
            default: return read_steps(r, h.redo, h.over_limit);
        }
    });
    if (!ok) return false;
    // A history cut at any limit is given up whole: one object too many empties undo and redo as
    // well. It still exists, with over_limit set, which tells it from a file without a history.
    if (h.over_limit) h = FileHistory{{}, {}, {}, true};
    out = std::move(h);
    return true;
}

std::optional<FileView> view_from(const JsonValue& v) {
    const auto f = record_fields(v, kViewKeys, DuplicateKeys::Refuse);
    if (!f || !(*f)[0] || !(*f)[1] || !(*f)[2]) return std::nullopt;
    const auto x = (*f)[0]->to_i64(), y = (*f)[1]->to_i64();
    const auto zoom = (*f)[2]->to_f32();
    if (!x || !y || !zoom) return std::nullopt;
    return FileView{*x, *y, *zoom};
}

// The page is read whole first, so that "kind" may stand anywhere among its keys.
bool page_from(const JsonValue& v, FilePage& page) {
    const JsonValue* kind = nullptr;
    std::vector<const JsonValue*> f;
    // The array form goes by position, the kind first: ["image", 640, 480] leaves f = {640, 480},
    // lined up with kImagePageKeys.
    if (const auto* a = v.array()) {
        if (a->empty()) return false;
        kind = &a->front();
        for (size_t i = 1; i < a->size(); ++i) f.push_back(&(*a)[i]);
    } else if (const auto* o = v.object()) {
        // "kind" stands in neither page key table, so a repeated one has to be caught here and not
        // by record_fields.
        for (const auto& [k, val] : *o) {
            if (k != "kind") continue;
            if (kind) return false;
            kind = &val;
        }
    } else {
        return false;
    }
    const auto* name = kind ? kind->string() : nullptr;
    if (!name) return false;
    page.notebook = *name == "notebook";
    if (!page.notebook && *name != "image") return false;
    const auto keys = page.notebook ? std::span<const std::string_view>(kNotebookKeys)
                                    : std::span<const std::string_view>(kImagePageKeys);
    if (v.object()) {
        auto rest = record_fields(v, keys, DuplicateKeys::Refuse);
        if (!rest) return false;
        f = std::move(*rest);
    } else if (f.size() > keys.size()) {
        return false;
    }
    // An array may stop early. The fields it leaves out become null, like keys missing from an
    // object, and every index used below has an entry.
    f.resize(keys.size(), nullptr);
    if (!page.notebook) {
        if (!f[0] || !f[1]) return false;
        const auto w = f[0]->to_u32(), h = f[1]->to_u32();
        if (!w || !h) return false;
        page.width = *w;
        page.height = *h;
        return true;
    }
    if (f[0]) {
        const auto* paper = f[0]->array();
        if (!paper) return false;
        // The list replaces the paper already in the page. Each value must fit a byte: 255 passes,
        // 256 fails the page.
        page.paper.clear();
        for (const auto& c : *paper) {
            const auto u = c.to_u64();
            if (!u || *u > 255) return false;
            page.paper.push_back(static_cast<uint8_t>(*u));
        }
    }
    if (f[1]) {
        const auto b = f[1]->boolean();
        if (!b) return false;
        page.paper_export = *b;
    }
    if (f[2]) {
        const auto* grid = f[2]->string();
        if (!grid) return false;
        // An unknown name reads as Off, while a value that is not a string fails the page.
        page.grid = *grid == "auto" ? GridMode::Auto : *grid == "opposite" ? GridMode::Opposite : GridMode::Off;
    }
    // Here null means no view, as a missing key does; a view that is present must have all three
    // of its fields.
    if (f[3] && !f[3]->is_null()) {
        page.view = view_from(*f[3]);
        if (!page.view) return false;
    }
    return true;
}

void write_layer_list(JsonWriter& w, const std::vector<LayerJson>& layers) {
    w.begin_array();
    for (const auto& l : layers) w.embed(*l);
    w.end_array();
}

void write_steps(JsonWriter& w, const std::vector<FileStep>& steps) {
    w.begin_array();
    for (const auto& s : steps) {
        w.begin_object();
        w.key("size");
        w.begin_array();
        w.unsigned_integer(s.width);
        w.unsigned_integer(s.height);
        w.end_array();
        w.key("at");
        w.begin_array();
        w.integer(s.at_x);
        w.integer(s.at_y);
        w.end_array();
        w.key("layers");
        w.begin_array();
        for (uint64_t i : s.layers) w.unsigned_integer(i);
        w.end_array();
        w.end_object();
    }
    w.end_array();
}

}  // namespace

// Checks the document's shape only: the format name and version number are handed on as read,
// compared with nothing.
Result<FileDoc> parse_file_doc(std::string_view text) {
    JsonReader r(text);
    FileDoc doc;
    uint64_t seen = 0;
    const bool ok = read_record(r, kDocKeys, seen, [&](size_t i) {
        switch (i) {
            case 0: return r.read_string(doc.format);
            case 1: return r.read_u32(doc.version);
            case 2: return r.read_string(doc.generator);
            case 3: {
                JsonValue page;
                if (!r.read(page)) return false;
                return page_from(page, doc.page) || r.fail("bad page record");
            }
            case 4: return read_layers(r, doc.layers, doc.layers_over_limit);
            default: return read_history(r, doc.history);
        }
    });
    // The result of r.fail can be dropped because the error stays in the reader, where finish
    // picks it up. Testing `ok` first keeps an earlier error from being followed by this one.
    if (ok && !has(seen, bits({0, 1, 3}))) r.fail("document without \"format\", \"version\" or \"page\"");
    if (!r.finish()) return fail(r.error());
    // No partial stack is handed out: with one layer too many the list comes back empty, and
    // layers_over_limit tells this from a document that has no layers.
    if (doc.layers_over_limit) doc.layers.clear();
    return doc;
}

std::string write_file_layer(std::string_view name, bool visible, float opacity, const FileObject& object) {
    JsonWriter w(false);
    w.begin_object();
    w.key("name");
    w.string(name);
    w.key("visible");
    w.boolean(visible);
    w.key("opacity");
    // NaN is the one value unequal to itself, and JSON has no number for it, so it is written as
    // 1. Other values are clamped: 1.7 also becomes 1.
    w.number(opacity != opacity ? 1.0f : clamp01(opacity));
    w.key("object");
    write_file_object(w, object);
    w.end_object();
    return w.take();
}

std::string write_file_doc(const FileDocOut& doc) {
    JsonWriter w(true);
    w.begin_object();
    w.key("format");
    w.string(kNotebookFormat);
    w.key("version");
    w.unsigned_integer(1);
    w.key("generator");
    w.string(kNotebookGenerator);
    w.key("page");
    w.begin_object();
    const FilePage& p = doc.page;
    w.key("kind");
    w.string(p.notebook ? "notebook" : "image");
    // Only the fields of the page's own kind are written; a notebook's width and height do not
    // reach the text.
    if (!p.notebook) {
        w.key("width");
        w.unsigned_integer(p.width);
        w.key("height");
        w.unsigned_integer(p.height);
    } else {
        w.key("paper");
        w.begin_array();
        for (uint8_t c : p.paper) w.unsigned_integer(c);
        w.end_array();
        w.key("paper_export");
        w.boolean(p.paper_export);
        w.key("grid");
        // kGridNames must follow the order of GridMode's values. A value past the table is held at
        // index 2, so a stray 7 is written as "opposite" and the lookup stays in bounds.
        w.string(kGridNames[std::min<size_t>(static_cast<size_t>(p.grid), 2)]);
        if (p.view) {
            w.key("view");
            w.begin_object();
            w.key("x");
            w.integer(p.view->x);
            w.key("y");
            w.integer(p.view->y);
            w.key("zoom");
            w.number(finite_or(p.view->zoom, 1.0f));
            w.end_object();
        }
    }
    w.end_object();
    w.key("layers");
    write_layer_list(w, doc.layers);
    // Left out when unset, which parse_file_doc reads back as no history.
    if (doc.history) {
        w.key("history");
        w.begin_object();
        w.key("objects");
        write_layer_list(w, doc.history->objects);
        w.key("undo");
        write_steps(w, doc.history->undo);
        w.key("redo");
        write_steps(w, doc.history->redo);
        w.end_object();
    }
    w.end_object();
    return w.take();
}

}  // namespace bw
