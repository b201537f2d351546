/*
 * Builds, merges, reorders and removes layers on the document's stack, where index 0 is the
 * bottom. Most public commands close the open text session, choose a helper by how many layers are
 * selected, and finish with after_edit_bookkeeping, which carries size and tool requests and the
 * status text from the document to the application. The undo snapshot comes before the first
 * change to the layers, so one Undo takes back the whole edit. Layers are tracked by id across
 * insertions and erasures, because indexes and pointers into the vector go stale there.
 */
#include "app/commands/layer_commands.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "app/commands/command_conventions.h"
#include "core/base/numeric.h"
#include "core/base/tr.h"
#include "core/model/notebook_growth.h"
#include "core/model/undo_history.h"
#include "core/render/flatten.h"
#include "core/render/layer_ops.h"
#include "core/render/object_eraser.h"
#include "core/render/pixel_eraser.h"
#include "core/render/shape_render.h"
#include "core/render/text_box.h"

namespace bw {
namespace {

bool listed(const std::vector<LayerId>& ids, LayerId id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Where a layer made "above the current one" goes: right above it, or on top of the stack
// without a current layer (or when that layer is gone).
size_t index_above_current(const Document& doc) {
    if (doc.current_layer)
        if (auto i = doc.layer_index(*doc.current_layer)) return *i + 1;
    return doc.layers.size();
}

// A new visible, opaque pixel layer inserted at `index` with a fresh id; it becomes current.
LayerId insert_pixel_layer(Document& doc, size_t index, SharedPixels pixels, int32_t x, int32_t y, std::string name) {
    Layer layer;
    layer.id = doc.new_layer_id();
    layer.name = std::move(name);
    PixelContent content;
    content.pixels = std::move(pixels);
    content.x = x;
    content.y = y;
    layer.content = std::move(content);
    // An index past the end goes on top. After the insertion size() - 1 equals the old size, so
    // the second clamp lands on the same slot: index 9 in a stack of 3 inserts at 3 and reads
    // layers[3] back.
    doc.layers.insert(doc.layers.begin() + static_cast<ptrdiff_t>(std::min(index, doc.layers.size())),
                      std::move(layer));
    doc.current_layer = doc.layers[std::min(index, doc.layers.size() - 1)].id;
    return *doc.current_layer;
}
LayerId insert_pixel_layer(Document& doc, size_t index, PixelBuffer pixels, int32_t x, int32_t y, std::string name) {
    return insert_pixel_layer(doc, index, SharedPixels(std::move(pixels)), x, y, std::move(name));
}

// Turns a layer into a plain pixel layer holding `pixels` at (x, y), fully opaque.
void replace_with_pixels(Layer& layer, PixelBuffer pixels, int32_t x, int32_t y) {
    // Assigning a new content drops a shape or ink strokes along with the old pixels; the layer's
    // id, name and visible flag stay.
    PixelContent content;
    content.pixels = SharedPixels(std::move(pixels));
    content.x = x;
    content.y = y;
    layer.content = std::move(content);
    layer.opacity = 1.0f;
}

// alpha × mask ÷ 255 (integer division) for every pixel of a page-sized image.
void weight_alpha_by_mask(PixelBuffer& image, const SelectionMask& sel) {
    const size_t n = image.pixel_count();
    for (size_t i = 0; i < n; ++i) {
        // Reads one mask byte per image pixel, so callers must make sure both have the same
        // dimensions. Alpha 200 under mask 128 becomes 25600 / 255 = 100; mask 255 keeps the alpha
        // and 0 clears it, while the colour bytes stay.
        uint8_t& a = image.data[i * 4 + 3];
        a = static_cast<uint8_t>(uint32_t{a} * sel.mask[i] / 255u);
    }
}

void merge_several(AppState& app, const std::vector<LayerId>& ids) {
    Document& doc = app.doc;
    // merge_down calls this with two or more visible layers in `ids`, which is why `set.front()`
    // can be read below. The picture is made before the snapshot, so a failed flatten leaves no
    // undo step.
    std::vector<Layer> set = visible_layers_among(doc.layers, ids);
    auto image = flatten_layers(set, doc.width, doc.height);
    if (!image) return;
    push_undo_snapshot(doc);
    const LayerId bottom = set.front().id;
    std::vector<LayerId> merged;
    for (const Layer& l : set) merged.push_back(l.id);
    // Tests against `merged`, the layers that went into the picture, and not against `ids`: a
    // selected layer that was left out of `set` stays in the stack.
    std::erase_if(doc.layers, [&](const Layer& l) { return l.id != bottom && listed(merged, l.id); });
    // Looked up after the erase, which shifts later elements and would leave an earlier pointer on
    // the wrong layer.
    Layer* b = doc.find_layer(bottom);
    replace_with_pixels(*b, std::move(*image), 0, 0);
    set_layer_selection(doc, {bottom});
    set_document_status(doc, tr_fmt("{n} camadas mescladas em \"{bottom_name}\".",
                                    {{"n", std::to_string(set.size())}, {"bottom_name", b->name}}));
}

void merge_into_lower(AppState& app) {
    Document& doc = app.doc;
    if (!doc.current_layer) {
        set_document_status(doc, std::string(tr("Selecione a camada de cima para mesclar.")));
        return;
    }
    const auto k = doc.layer_index(*doc.current_layer);
    if (!k) return;
    if (*k == 0) {
        set_document_status(doc, std::string(tr("Não há camada abaixo para mesclar.")));
        return;
    }
    push_undo_snapshot(doc);
    std::vector<Layer> two;
    // Copies go in bottom first, so that flatten_layers blends just this pair in stack order.
    two.push_back(clone_layer(doc.layers[*k - 1]));
    two.push_back(clone_layer(doc.layers[*k]));
    auto image = flatten_layers(two, doc.width, doc.height);
    if (!image) return;  // the step just recorded restores an unchanged state
    Layer& lower = doc.layers[*k - 1];
    // The flattened picture is page-sized; cropping it moves the layer's corner to the first used
    // column and row. A fully transparent result has no box to crop to, so a single transparent
    // pixel stands in for it.
    if (auto box = alpha_bounds(*image))
        replace_with_pixels(lower, crop_pixels(*image, *box), static_cast<int32_t>(box->x0),
                            static_cast<int32_t>(box->y0));
    else
        replace_with_pixels(lower, PixelBuffer(1, 1), 0, 0);
    lower.visible = true;
    const std::string lower_name = lower.name;
    const LayerId lower_id = lower.id;
    doc.layers.erase(doc.layers.begin() + static_cast<ptrdiff_t>(*k));
    // Slot *k now holds the layer that was above the pair, if there was one. With A, B, C from the
    // bottom and B current, B merges into A and C becomes current; with C current, it merges into
    // B and B becomes current.
    doc.current_layer = *k < doc.layers.size() ? doc.layers[*k].id : lower_id;
    doc.layer_added = true;  // asks for the Move tool
    set_document_status(doc, tr_fmt("Camada mesclada em \"{lower_name}\".", {{"lower_name", lower_name}}));
}

void duplicate_one(AppState& app, LayerId id) {
    Document& doc = app.doc;
    const auto i = doc.layer_index(id);
    if (!i) return;
    push_undo_snapshot(doc);
    Layer copy = clone_layer(doc.layers[*i]);
    // Lookups, the layer selection and the current layer all go by id, so the copy needs its own
    // before it joins the stack.
    copy.id = doc.new_layer_id();
    copy.name += " cópia";
    // Taken before `copy` is moved into the stack, since the status text still needs the name.
    const std::string name = copy.name;
    doc.layers.insert(doc.layers.begin() + static_cast<ptrdiff_t>(*i + 1), std::move(copy));
    set_layer_selection(doc, {doc.layers[*i + 1].id});
    doc.layer_added = true;
    set_document_status(doc, tr_fmt("Camada duplicada: \"{name}\".", {{"name", name}}));
}

void copy_selection_to_layer(AppState& app, LayerId id) {
    Document& doc = app.doc;
    const auto i = doc.layer_index(id);
    if (!i) return;
    auto image = render_layer_alone(doc, id);
    const SelectionMask* sel = page_selection(doc);
    // Every refusal comes before the snapshot, so none of them adds an undo step. Equal dimensions
    // are what lets weight_alpha_by_mask index the mask by image pixel.
    if (!image || !sel || image->width != sel->width || image->height != sel->height) return;
    push_undo_snapshot(doc);
    weight_alpha_by_mask(*image, *sel);
    insert_pixel_layer(doc, *i + 1, std::move(*image), 0, 0, next_layer_name(doc.layers, "Seleção"));
    set_document_status(doc, std::string(tr("Seleção copiada para uma camada nova.")));
}

void gather_into_layer(AppState& app, const std::vector<LayerId>& ids) {
    Document& doc = app.doc;
    std::vector<Layer> gathered;
    size_t top_selected = 0;
    for (size_t i = 0; i < doc.layers.size(); ++i) {
        const Layer& l = doc.layers[i];
        // An empty `ids` stands for every visible layer; otherwise only membership in the list
        // counts.
        if (ids.empty() ? !l.visible : !listed(ids, l.id)) continue;
        gathered.push_back(clone_layer(l));  // hidden selected layers keep their flag: they add nothing
        top_selected = i;
    }
    if (gathered.empty()) {
        set_document_status(doc, std::string(tr("Nada visível para copiar.")));
        return;
    }
    auto image = flatten_layers(gathered, doc.width, doc.height);
    if (!image) return;
    if (const SelectionMask* sel = page_selection(doc)) weight_alpha_by_mask(*image, *sel);
    push_undo_snapshot(doc);
    // The scan runs upwards, so `top_selected` ends at the highest gathered layer and the new one
    // goes right above it: with layers 1 and 3 selected, it goes in at index 4.
    const size_t at = ids.empty() ? doc.layers.size() : top_selected + 1;
    const std::string base(ids.empty() ? tr("Visíveis") : tr("Cópia"));
    insert_pixel_layer(doc, at, std::move(*image), 0, 0, next_layer_name(doc.layers, base));
    // insert_pixel_layer has already made the new layer current; clearing the list keeps the
    // source layers from staying selected beside it.
    doc.selected_layers.clear();
    set_document_status(doc, std::string(tr("Camada criada com o que está nas camadas selecionadas.")));
}

void swap_current_with(AppState& app, bool up) {
    Document& doc = app.doc;
    if (!doc.current_layer) return;
    const auto i = doc.layer_index(*doc.current_layer);
    if (!i) return;
    // Up means towards the end of the vector. Returning here at either end keeps a refused move
    // out of the undo history. The current layer is held by id, so it follows the swap by itself.
    if (up ? *i + 1 >= doc.layers.size() : *i == 0) return;
    push_undo_snapshot(doc);
    std::swap(doc.layers[*i], doc.layers[up ? *i + 1 : *i - 1]);
}

}  // namespace

void merge_down(AppState& app, double time) {
    end_text_editing(app);
    const Document& doc = app.doc;
    const std::vector<LayerId> ids = selected_layer_ids(doc);
    size_t visible_selected = 0;
    for (const Layer& l : doc.layers)
        if (l.visible && listed(ids, l.id)) ++visible_selected;
    // Hidden layers do not count: with two selected and one of them hidden, the current layer is
    // merged into its lower neighbour instead.
    if (visible_selected >= 2)
        merge_several(app, ids);
    else
        merge_into_lower(app);
    after_edit_bookkeeping(app, time);
}

void duplicate_layers(AppState& app, double time) {
    end_text_editing(app);
    const std::vector<LayerId> ids = selected_layer_ids(app.doc);
    // A single layer is copied whole or through the selection. No layer or several go to
    // gather_into_layer, which reads an empty list as all visible layers.
    if (ids.size() == 1 && !app.doc.selection)
        duplicate_one(app, ids[0]);
    else if (ids.size() == 1)
        copy_selection_to_layer(app, ids[0]);
    else
        gather_into_layer(app, ids);
    after_edit_bookkeeping(app, time);
}

void delete_selected_layers(AppState& app) {
    end_text_editing(app);
    Document& doc = app.doc;
    const std::vector<LayerId> ids = selected_layer_ids(doc);
    std::optional<size_t> top;
    for (size_t i = 0; i < doc.layers.size(); ++i)
        if (listed(ids, doc.layers[i].id)) top = i;
    // Ids that match no layer leave `top` empty, and then no undo step is taken.
    if (top) {
        push_undo_snapshot(doc);
        // After the erase this count is the index of the layer that sat just above the topmost
        // removed one. With layers 0 to 4 and 1 and 3 selected, it counts 0 and 2, and index 2 is
        // the former layer 4. When the top of the stack was removed, the clamp below picks the new
        // top.
        size_t below = 0;  // unselected layers under the topmost selected one
        for (size_t i = 0; i < *top; ++i)
            if (!listed(ids, doc.layers[i].id)) ++below;
        std::erase_if(doc.layers, [&](const Layer& l) { return listed(ids, l.id); });
        doc.selected_layers.clear();
        if (doc.layers.empty())
            doc.current_layer.reset();
        else
            doc.current_layer = doc.layers[std::min(below, doc.layers.size() - 1)].id;
        doc.edit_merged = false;
    }
    after_edit_bookkeeping(app, frame_time_now(app));
}

bool lift_selection_to_layer(AppState& app, double time) {
    end_text_editing(app);
    Document& doc = app.doc;
    if (!page_selection(doc) || !doc.current_layer || !doc.find_layer(*doc.current_layer)) {
        after_edit_bookkeeping(app, time);
        return false;
    }
    const LayerId source = *doc.current_layer;
    push_undo_snapshot(doc);
    // The loop below moves bytes between buffers, so a shape or ink has to become plain pixels
    // first. The layer's content is fetched only after this call, as its position may have
    // changed.
    rasterize_layer(doc, source);
    const SelectionMask& sel = *doc.selection;
    PixelBuffer lifted(doc.width, doc.height);
    if (PixelContent* px = doc.find_layer(source)->pixels()) {
        // Only the part of the selection's box that the layer's buffer covers can move.
        const int64_t x0 = std::max<int64_t>(sel.x0, px->x), y0 = std::max<int64_t>(sel.y0, px->y);
        // Widened before the sum, because offset plus width may not fit in 32 bits. A layer at x =
        // -20 that is 100 wide, under a selection box from 50 to 300, gives columns 50 to 79.
        const int64_t x1 = std::min<int64_t>(sel.x1, int64_t{px->x} + px->pixels->width);
        const int64_t y1 = std::min<int64_t>(sel.y1, int64_t{px->y} + px->pixels->height);
        if (x0 < x1 && y0 < y1) {
            PixelBuffer& layer = layer_pixels_mut(*px);
            for (int64_t y = y0; y < y1; ++y)
                for (int64_t x = x0; x < x1; ++x) {
                    // The mask works as yes or no here: a pixel at mask 128 moves with its full
                    // alpha, unlike in weight_alpha_by_mask, which scales it.
                    if (sel.at(x, y) == 0) continue;
                    uint8_t* from = layer.pixel(static_cast<uint32_t>(x - px->x), static_cast<uint32_t>(y - px->y));
                    std::memcpy(lifted.pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y)), from, 4);
                    from[3] = 0;
                }
        }
    }
    const size_t at = *doc.layer_index(source) + 1;
    // Reached also when the box and the buffer do not overlap; the new layer is then fully
    // transparent and the result is still true.
    insert_pixel_layer(doc, at, std::move(lifted), 0, 0, next_layer_name(doc.layers, "Seleção"));
    after_edit_bookkeeping(app, time);
    return true;
}

void paint_mask_into_new_layer(AppState& app, const std::vector<uint8_t>& mask, uint32_t width, uint32_t height,
                               Rgba colour, std::string_view base_name, double time) {
    end_text_editing(app);
    Document& doc = app.doc;
    std::optional<PixelRect> box;
    // A mask whose length does not match its dimensions is never read; `box` stays empty and the
    // command refuses as for an empty mask.
    if (mask.size() == size_t{width} * height) {
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x) {
                if (mask[size_t{y} * width + x] == 0) continue;
                // Rows are scanned downwards, so the first hit fixes y0 and later ones can only
                // push y1; the columns need min and max. x1 and y1 are exclusive: hits at (3, 2)
                // and (7, 5) give 3, 2, 8, 6 and a layer of 5 × 4 pixels.
                if (!box) box = PixelRect{x, y, x + 1, y + 1};
                box->x0 = std::min(box->x0, x);
                box->x1 = std::max(box->x1, x + 1);
                box->y1 = y + 1;
            }
    }
    if (!box) {
        set_document_status(doc, std::string(tr("Nada a pintar.")));
        after_edit_bookkeeping(app, time);
        return;
    }
    push_undo_snapshot(doc);
    // Only pixels with a non-zero mask byte are written and the rest stay transparent. `colour` is
    // copied with its own alpha, so mask values 1 and 255 paint alike.
    PixelBuffer image(box->x1 - box->x0, box->y1 - box->y0);
    for (uint32_t y = box->y0; y < box->y1; ++y)
        for (uint32_t x = box->x0; x < box->x1; ++x)
            if (mask[size_t{y} * width + x] != 0) std::memcpy(image.pixel(x - box->x0, y - box->y0), colour.data(), 4);
    insert_pixel_layer(doc, index_above_current(doc), std::move(image), static_cast<int32_t>(box->x0),
                       static_cast<int32_t>(box->y0), next_layer_name(doc.layers, tr(base_name)));
    doc.layer_added = true;
    set_document_status(doc, std::string(tr("Nova camada criada acima da selecionada.")));
    after_edit_bookkeeping(app, time);
}

void add_generated_layer(AppState& app, PixelBuffer image, std::string status, double time) {
    end_text_editing(app);
    Document& doc = app.doc;
    push_undo_snapshot(doc);
    insert_pixel_layer(doc, index_above_current(doc), std::move(image), 0, 0, next_layer_name(doc.layers, "Degradê"));
    set_document_status(doc, std::move(status));
    after_edit_bookkeeping(app, time);
}

void start_eraser_stroke(AppState& app, PointF point, double time) {
    end_text_editing(app);
    Document& doc = app.doc;
    if (!doc.current_layer) {
        set_document_status(doc, std::string(tr("Selecione uma camada para apagar.")));
        after_edit_bookkeeping(app, time);
        return;
    }
    const LayerId id = *doc.current_layer;
    const float size = app.eraser_size;
    // The setting is a percentage: 40 becomes 0.4, and values outside 0 to 100 are held at the
    // ends.
    const float strength = clamp01(app.eraser_opacity / 100.0f);
    if (app.eraser_objects) {
        // Object mode keeps the last point in page coordinates, while the pixel path below stores
        // it relative to a whole-pixel origin. No snapshot is taken here, so a press that deletes
        // nothing leaves the history alone; `undo_due` marks the step as still owed.
        EraseGesture g;
        g.layer = id;
        g.last_x = point.x;
        g.last_y = point.y;
        g.undo_due = true;
        g.object_mode = true;
        doc.erase_gesture = std::move(g);
        erase_objects(doc, point, point, size);  // takes its own undo step when it deletes
        after_edit_bookkeeping(app, time);
        return;
    }
    push_undo_snapshot(doc);
    // Ink keeps its strokes under the eraser, which is recorded as a stroke of its own;
    // with a selection the strokes go, because strokes are never clipped.
    std::optional<InkObject> kept;
    int32_t kept_x = 0, kept_y = 0;
    if (const Layer* l = doc.find_layer(id))
        if (const PixelContent* px = l->pixels(); px && px->ink && !px->image && !doc.selection) {
            // Copied together with the layer's corner before rasterize_layer runs, since both are
            // needed afterwards to put the strokes back in place.
            kept = px->ink;
            kept_x = px->x;
            kept_y = px->y;
        }
    rasterize_layer(doc, id);
    Layer* layer = doc.find_layer(id);
    PixelContent* px = layer ? layer->pixels() : nullptr;
    if (px) {
        if (kept) {
            px->ink = std::move(*kept);
            // Stroke anchors count from the layer's corner. When rasterizing moved the corner,
            // each anchor shifts the opposite way: with the corner going from 10 to 4, an anchor
            // at 5 becomes 11 and stays at page position 15.
            if (kept_x != px->x || kept_y != px->y)
                for (Stroke& s : ink_strokes_mut(*layer)) {
                    s.at_x += int64_t{kept_x} - px->x;
                    s.at_y += int64_t{kept_y} - px->y;
                }
        }
        const float lx = point.x - static_cast<float>(px->x), ly = point.y - static_cast<float>(px->y);
        // Splits the press into a whole pixel and a fraction. Page x 103.25 on a layer at 100
        // gives 3 and 0.25. Floor, not truncation, keeps the fraction from going negative left of
        // the corner: -0.5 gives -1 and 0.5.
        const int64_t ox = floor_sat<int64_t>(lx), oy = floor_sat<int64_t>(ly);
        const PointF at{stroke_grid(lx - static_cast<float>(ox)), stroke_grid(ly - static_cast<float>(oy))};
        if (px->ink) {
            Stroke s;
            s.points.push_back(StrokePoint{at.x, at.y, 1.0f});
            s.pen = PenKind::Pen;
            s.color = Rgba{30, 30, 30, 255};
            s.vary = true;
            s.size = size;
            s.opacity = strength;
            s.at_x = ox;
            s.at_y = oy;
            ink_strokes_mut(*layer).push_back(std::move(s));
        }
        EraseGesture g;
        g.layer = id;
        g.at_x = ox;
        g.at_y = oy;
        g.last_x = at.x;
        g.last_y = at.y;
        // Made from the rasterized buffer before the first dab changes it.
        g.state = make_eraser_state(*px->pixels);
        doc.erase_gesture = std::move(g);
        // Start and end are the same point, which makes a single dab. The call is given neither
        // layer nor origin, so the gesture has to be in the document first.
        erase_pixels(doc, EraseMode::Single, at, at, size, strength);
    }
    after_edit_bookkeeping(app, time);
}

ShapeBox shape_box(const ShapeObject& shape) {
    // The two points come in any order, depending on which way the shape was dragged, so each axis
    // is sorted first.
    float x0 = std::min(shape.a.x, shape.b.x), x1 = std::max(shape.a.x, shape.b.x);
    float y0 = std::min(shape.a.y, shape.b.y), y1 = std::max(shape.a.y, shape.b.y);
    // A circle or polygon reaches its radius around the first point, a turned shape its
    // corners: the box takes in everything the shape draws.
    if (auto e = shape_extent(shape)) {
        x0 = min_num(x0, e->left);
        y0 = min_num(y0, e->top);
        x1 = max_num(x1, e->right);
        y1 = max_num(y1, e->bottom);
    }
    // Floor on the low sides and ceil on the high ones: 2.3 to 7.1 becomes 2 to 8, so no partly
    // covered pixel is left out.
    return ShapeBox{floor_sat<int64_t>(x0), floor_sat<int64_t>(y0), ceil_sat<int64_t>(x1), ceil_sat<int64_t>(y1)};
}

bool fit_shape_in_notebook(AppState& app, ShapeObject& shape, double time) {
    Document& doc = app.doc;
    if (!doc.notebook) return true;
    ShapeBox box = shape_box(shape);
    if (shape.tool == Tool::Text) {
        const auto [w, h] = text_box_size(shape);
        // Takes the wider of the dragged box and the measured text, then adds the room to type. A
        // box from 100 to 300 with text 350 wide ends at 450 + 512 = 962.
        box.x1 = std::max(box.x1, box.x0 + ceil_sat<int64_t>(w)) + 512;
        box.y1 = std::max(box.y1, box.y0 + ceil_sat<int64_t>(h)) + 256;
    }
    // The margin grows with the thicker of the two style measures: a width of 4 and a shaft of 0
    // give 4 × 2 + 16 = 24 pixels on each side.
    const int64_t m = ceil_sat<int64_t>(max_num(shape.style.width, shape.style.shaft) * 2.0f + 16.0f);
    const auto grown = grow_notebook_under_view(app, box.x0 - m, box.y0 - m, box.x1 + m, box.y1 + m);
    if (grown) {
        // Growth to the left or top moves the existing content by this much. Shifting both points
        // equally keeps the shape's size and its place over that content.
        const float dx = static_cast<float>(grown->dx), dy = static_cast<float>(grown->dy);
        shape.a.x += dx;
        shape.a.y += dy;
        shape.b.x += dx;
        shape.b.y += dy;
    }
    // Runs after a failed growth too, so that the reason held in the document reaches the status
    // line.
    after_edit_bookkeeping(app, time);
    return static_cast<bool>(grown);
}

LayerId push_text_layer(Document& doc, ShapeObject box) {
    // Must stay the only undo step taken here: end_text_editing pops exactly one when a box its
    // session created is left empty. Making the layer current and the after-edit bookkeeping are
    // left to the caller.
    push_undo_snapshot(doc);
    Layer layer;
    layer.id = doc.new_layer_id();
    layer.name = next_layer_name(doc.layers, "Texto");
    layer.content = std::move(box);
    doc.layers.push_back(std::move(layer));
    return doc.layers.back().id;
}

void new_layer_above_current(AppState& app, SharedPixels pixels, std::string_view base, std::string_view status,
                             double time) {
    end_text_editing(app);
    Document& doc = app.doc;
    if (doc.width == 0 || doc.height == 0) return;
    push_undo_snapshot(doc);
    // `base` is used as given, whereas paint_mask_into_new_layer translates its own, so callers
    // here pass a name that is already localised.
    insert_pixel_layer(doc, index_above_current(doc), std::move(pixels), 0, 0, next_layer_name(doc.layers, base));
    doc.layer_added = true;
    set_document_status(doc, std::string(status));
    after_edit_bookkeeping(app, time);
}

void new_empty_layer(AppState& app, double time) {
    const Document& doc = app.doc;
    // Checked here as well, before a page-sized buffer is built for nothing.
    if (doc.width == 0 || doc.height == 0) return;
    new_layer_above_current(app, SharedPixels(PixelBuffer(doc.width, doc.height)), tr("Camada"),
                            tr("Camada vazia criada."), time);
}

void move_layer_up(AppState& app) { swap_current_with(app, true); }
void move_layer_down(AppState& app) { swap_current_with(app, false); }

void toggle_current_layer_visibility(AppState& app) {
    Document& doc = app.doc;
    if (!doc.current_layer) return;
    Layer* layer = doc.find_layer(*doc.current_layer);
    if (!layer) return;
    // `layer` was looked up before this call and is used after it, so taking a snapshot must leave
    // the elements of doc.layers where they are.
    push_undo_snapshot(doc);
    layer->visible = !layer->visible;
}

}  // namespace bw
