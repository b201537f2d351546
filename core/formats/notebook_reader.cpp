/*
 * Loading runs in two stages. The first parses "document.json", converts each layer record and
 * works out the page while holding everything in locals, so a refusal can simply return. The
 * second installs the kept layers into the document, then reads the undo history, whose failure
 * costs the history and not the load. Positions start in the file's own 64-bit coordinates; for
 * notebooks, derive_notebook_page picks an origin from the content's boxes and one shift then
 * carries layers, history and view onto the page.
 */
#include "core/formats/notebook_reader.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "core/base/numeric.h"
#include "core/base/thread_pool.h"
#include "core/base/tr.h"
#include "core/formats/container_reader.h"
#include "core/formats/history_reader.h"
#include "core/formats/layer_from_record.h"
#include "core/model/replace_layers.h"
#include "core/render/shape_render.h"

namespace bw {
namespace {

// Integer division truncates toward zero, so a negative value with a remainder needs one step more
// to round down: -130 with step 32 gives q = -4, then -5, hence -160. Exact multiples stay as they
// are.
int64_t floor_to_step(int64_t v, int64_t step) {
    int64_t q = v / step;
    if (v % step != 0 && v < 0) --q;
    return q * step;
}

std::string too_far_message() {
    return std::string(tr("Este arquivo tem objetos longe demais para esta versão do Brushwright."));
}

// Edges in file coordinates; x1 and y1 lie just past the last pixel, so x1 - x0 is the width.
struct Box {
    int64_t x0, y0, x1, y1;
};

struct KeptLayer {
    ConvertedLayer converted;
    std::string key;
};

// The file rectangles a kept layer covers: `tight` is what it draws (its pixels; a shape's
// real extent: a circle reaches beyond its two points, a turned shape beyond its box), and
// `roomy` adds the room kept around shapes for their strokes and, below and right of a text
// box, for typing on.
struct LayerBoxes {
    Box tight, roomy;
};

// Relies on a layer holding either pixels or a shape, since the shape is dereferenced unchecked.
// Pixels need no extra room, so both their boxes are equal.
LayerBoxes layer_file_boxes(const ConvertedLayer& c) {
    if (const PixelContent* px = c.layer.pixels()) {
        const Box b{c.pos_x, c.pos_y, sat_add(c.pos_x, px->pixels->width), sat_add(c.pos_y, px->pixels->height)};
        return {b, b};
    }
    const ShapeObject& shape = *c.layer.shape();
    // A shape that draws nothing still holds its two points.
    const RectF e = shape_extent(shape).value_or(RectF{std::fmin(shape.a.x, shape.b.x), std::fmin(shape.a.y, shape.b.y),
                                                       std::fmax(shape.a.x, shape.b.x), std::fmax(shape.a.y, shape.b.y)});
    // Shape points are relative to the layer's position. Edges are rounded outward so that partly
    // covered pixels count, and the additions saturate, so an absurd position ends at the limit
    // instead of wrapping to the other side.
    const auto place = [&](double l, double t, double r, double b, int64_t m) {
        return Box{sat_add(sat_add(sat_cast<int64_t>(std::floor(l)), -m), c.pos_x),
                   sat_add(sat_add(sat_cast<int64_t>(std::floor(t)), -m), c.pos_y),
                   sat_add(sat_add(sat_cast<int64_t>(std::ceil(r)), m), c.pos_x),
                   sat_add(sat_add(sat_cast<int64_t>(std::ceil(b)), m), c.pos_y)};
    };
    // fmax drops a NaN operand, and an infinite width counts as zero. Width 10 with shaft 4 gives
    // a room of 2 * 10 + 16 = 36 pixels on each side.
    double wide = std::fmax(std::fmax(double(shape.style.width), double(shape.style.shaft)), 0.0);
    if (!std::isfinite(wide)) wide = 0;
    const int64_t m = sat_cast<int64_t>(std::ceil(2.0 * std::fmin(wide, 1e12) + 16.0));
    const bool text = shape.tool == Tool::Text;
    return {place(e.left, e.top, e.right, e.bottom, 0),
            place(e.left, e.top, double(e.right) + (text ? 512 : 0), double(e.bottom) + (text ? 256 : 0), m)};
}

Box join(const Box& a, const Box& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// The origin is the page's top left corner in file coordinates; subtracting it from a file
// position gives the page position.
struct NotebookPage {
    int64_t origin_x, origin_y;
    uint32_t width, height;
};

// 128 bits, because the distance between two saturated 64-bit edges can exceed the 64-bit range.
struct Side {
    __int128 origin, size;
};

// The near edge is snapped down to the grid and the far one is not. For lo = 10, hi = 100 and
// margin 128, the origin is -118 snapped to -128 and the size is 100 + 128 + 128 = 356.
Side page_side(int64_t lo, int64_t hi, int64_t margin) {
    const __int128 o = floor_to_step(sat_add(lo, -margin), kNotebookOriginStep);
    return Side{o, __int128(hi) + margin - o};
}

bool sides_fit(const Side& w, const Side& h) {
    return w.size >= 1 && h.size >= 1 && w.size <= kLoadedNotebookMaxSide && h.size <= kLoadedNotebookMaxSide;
}

// Call this after sides_fit has passed: the product of two unchecked sides could overflow even 128
// bits.
bool area_fits(const Side& w, const Side& h) { return w.size * h.size <= __int128(kNotebookMaxArea); }

// The page of a notebook: the content with the room around its shapes and a margin of 128
// pixels, its corner on the 32-pixel grid. Content that fits the limits only without that
// room gets the widest margin that fits instead, so that what a notebook could hold reopens.
Result<NotebookPage> derive_notebook_page(const std::vector<KeptLayer>& kept) {
    // A notebook without layers keeps this one-pixel box and gets a page of 257 by 257 with its
    // origin at -128. With layers, the first one replaces the box, so the file's zero point does
    // not stretch the page.
    Box tight{0, 0, 1, 1}, roomy{0, 0, 1, 1};
    for (size_t i = 0; i < kept.size(); ++i) {
        const LayerBoxes b = layer_file_boxes(kept[i].converted);
        tight = i == 0 ? b.tight : join(tight, b.tight);
        roomy = i == 0 ? b.roomy : join(roomy, b.roomy);
    }
    Side w = page_side(roomy.x0, roomy.x1, kNotebookMargin), h = page_side(roomy.y0, roomy.y1, kNotebookMargin);
    if (!sides_fit(w, h) || !area_fits(w, h)) {
        // With no margin this is the smallest page on offer. If a side is still too long the
        // objects lie too far apart; if just the area is too big, the notebook is too large.
        const Side w0 = page_side(tight.x0, tight.x1, 0), h0 = page_side(tight.y0, tight.y1, 0);
        if (!sides_fit(w0, h0)) return fail(too_far_message());
        if (!area_fits(w0, h0)) return fail(std::string(tr("O Caderno é grande demais para abrir neste aparelho.")));
        // The page grows with the margin: take the widest that still fits.
        int64_t lo = 0, hi = kNotebookMargin;
        // Margin lo is known to fit throughout, starting with the 0 tested above. Rounding mid up
        // keeps it above lo, so the loop ends even when lo and hi are neighbours.
        while (lo < hi) {
            const int64_t mid = (lo + hi + 1) / 2;
            const Side wm = page_side(tight.x0, tight.x1, mid), hm = page_side(tight.y0, tight.y1, mid);
            if (sides_fit(wm, hm) && area_fits(wm, hm)) lo = mid;
            else hi = mid - 1;
        }
        w = page_side(tight.x0, tight.x1, lo);
        h = page_side(tight.y0, tight.y1, lo);
    }
    // Positions near the ends of the 64-bit range cannot be shifted onto the page exactly.
    constexpr __int128 kFar = __int128(1) << 62;
    if (w.origin < -kFar || w.origin > kFar || h.origin < -kFar || h.origin > kFar) return fail(too_far_message());
    return NotebookPage{int64_t(w.origin), int64_t(h.origin), uint32_t(w.size), uint32_t(h.size)};
}

}  // namespace

Result<NotebookViewState> read_notebook_container(Document& doc, std::span<const uint8_t> bytes) {
    return read_notebook_container(doc, bytes, load_memory_bound());
}

Result<NotebookViewState> read_notebook_container(Document& doc, std::span<const uint8_t> bytes, uint64_t memory) {
    Result<ContainerReader> reader = open_container(bytes);
    if (!reader) return std::move(reader).take_error();
    Result<std::vector<uint8_t>> json = read_container_entry(*reader, "document.json", kDocumentEntryLimit);
    if (!json) return std::move(json).take_error();
    Result<FileDoc> parsed =
        parse_file_doc(std::string_view(reinterpret_cast<const char*>(json->data()), json->size()));
    if (!parsed || parsed->format != kNotebookFormat) return fail(damaged_file_message());
    // Frees the JSON text before the layers take memory. Nothing in the parsed result may point
    // into that buffer.
    json = std::vector<uint8_t>();
    const FileDoc& file = *parsed;
    if (file.layers_over_limit) return fail(too_heavy_message());

    // An image page's size is judged before any layer is converted.
    const FilePage& page = file.page;
    // Both the sides and the area count: 12000 by 10000 is just allowed, while 16384 by 16384
    // passes the side test and fails on area.
    if (!page.notebook && (page.width < 1 || page.height < 1 || page.width > kImagePageMaxSide ||
                           page.height > kImagePageMaxSide || uint64_t(page.width) * page.height > kImagePageMaxArea))
        return fail(image_too_large_message(page.width, page.height));

    // The same context later serves read_history, so layers and history draw on one memory budget.
    LoadContext ctx(*reader, LoadBudget{memory});
    std::vector<const FileLayer*> records;
    records.reserve(file.layers.size());
    for (const FileLayer& record : file.layers) records.push_back(&record);
    Result<std::vector<std::optional<ConvertedLayer>>> converted = convert_records(records, ctx);
    if (!converted) return std::move(converted).take_error();

    // Identity texts are needed only to match the history's layers with the page's.
    std::vector<std::string> keys(records.size());
    // Without a usable history the keys stay empty, and the copies made below are skipped as well.
    const bool history_kept = file.history && !file.history->over_limit;
    if (history_kept) parallel_for(records.size(), [&](size_t i) { keys[i] = layer_key(*records[i]); });
    ConvertedRecords done;
    std::vector<KeptLayer> kept;
    int32_t newer = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        std::optional<ConvertedLayer>& c = (*converted)[i];
        // The copy is taken before the layer is moved and shifted, so the history gets it at its
        // file position. The first record with a key wins, and a record that could not be
        // converted is stored as an empty entry.
        if (history_kept && !keys[i].empty() && !done.count(keys[i])) {
            std::optional<ConvertedLayer> copy;
            if (c) copy = ConvertedLayer{clone_layer(c->layer), c->pos_x, c->pos_y};
            done.emplace(keys[i], std::move(copy));
        }
        if (!c) {
            ++newer;
            continue;
        }
        kept.push_back(KeptLayer{std::move(*c), std::move(keys[i])});
    }

    uint32_t width = page.width, height = page.height;
    int64_t shift_x = 0, shift_y = 0;
    if (page.notebook) {
        Result<NotebookPage> np = derive_notebook_page(kept);
        if (!np) return std::move(np).take_error();
        width = np->width;
        height = np->height;
        // With an origin of -128 the shift is 128, and a layer at file position 10 lands at 138.
        // Image pages keep a shift of zero.
        shift_x = -np->origin_x;
        shift_y = -np->origin_y;
    }

    for (KeptLayer& k : kept) {
        const int64_t x = sat_add(k.converted.pos_x, shift_x), y = sat_add(k.converted.pos_y, shift_y);
        // Checked on the 64-bit sum, before it is narrowed to int32_t or turned into a float.
        if (x < -kMaxLayerPosition || x > kMaxLayerPosition || y < -kMaxLayerPosition || y > kMaxLayerPosition)
            return fail(too_far_message());
        if (PixelContent* px = k.converted.layer.pixels()) {
            px->x = int32_t(x);
            px->y = int32_t(y);
        } else if (ShapeObject* shape = k.converted.layer.shape()) {
            // Shape points are offsets from the layer's position, so the position is added to them
            // rather than replacing them.
            shape->a = PointF{shape->a.x + float(x), shape->a.y + float(y)};
            shape->b = PointF{shape->b.x + float(x), shape->b.y + float(y)};
        }
    }

    // Nothing fails from here on: the document is filled.
    replace_layers(doc, {}, width, height);
    std::unordered_map<std::string, LayerId> ids;
    doc.layers.reserve(kept.size());
    for (KeptLayer& k : kept) {
        k.converted.layer.id = doc.new_layer_id();
        // Lets the history refer to layers already on the page. If several share a key, the last
        // one's id is kept.
        if (!k.key.empty()) ids.insert_or_assign(k.key, k.converted.layer.id);
        doc.layers.push_back(std::move(k.converted.layer));
    }
    doc.current_layer.reset();
    if (!doc.layers.empty()) doc.current_layer = doc.layers.back().id;

    bool history_lost = file.history && file.history->over_limit;
    if (history_kept) {
        HistoryLimits limits;
        if (page.notebook) limits = HistoryLimits{uint32_t(kLoadedNotebookMaxSide), kNotebookMaxArea};
        // Runs after the layers are installed because it needs their new ids. It takes the same
        // shift as the page.
        Result<ReadHistory> h = read_history(*file.history, ctx, done, ids, doc, shift_x, shift_y, limits);
        if (h) {
            doc.undo = std::move(h->undo);
            doc.redo = std::move(h->redo);
        } else {
            history_lost = true;
        }
    }
    const std::string history_notice(tr("O histórico do Desfazer deste arquivo não pôde ser lido."));
    if (history_lost) set_document_status(doc, history_notice);

    NotebookViewState out;
    if (page.notebook) {
        doc.notebook = true;
        // Components absent from the file count as 255, so an empty paper list gives white.
        const auto component = [&](size_t i) { return i < page.paper.size() ? page.paper[i] : uint8_t{255}; };
        doc.paper = Rgba{component(0), component(1), component(2), 255};
        doc.paper_export = page.paper_export;
        // Subtracting this shift from a page position gives the file position back.
        doc.save_anchor = std::make_pair(shift_x, shift_y);
        if (page.view)
            out.view = NotebookView{double(page.view->x) + double(shift_x), double(page.view->y) + double(shift_y),
                                    page.view->zoom};
        out.grid = page.grid;
    }
    if (newer > 0) {
        std::string text = std::to_string(newer) + " " +
                           std::string(tr("objeto(s) de uma versão mais nova do Brushwright ficaram de fora."));
        // Both losses are told: the layers left out and the history dropped.
        if (history_lost) text += " " + history_notice;
        set_document_status(doc, std::move(text));
    }
    return out;
}

}  // namespace bw
