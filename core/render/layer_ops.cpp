/*
 * Answers questions about layers and makes small edits to a Document in place. Content comes in
 * two kinds: pixels() gives a buffer with a page position, and where that is null and shapes are
 * accepted, shape() is dereferenced and rendered at the page size. Functions that take a single id
 * look the layer up first and do nothing, or return nothing, when it is not found. Pictures and
 * merge lists are built from clones, so forcing those visible does not change the document's own
 * layers.
 */
#include "core/render/layer_ops.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/base/numeric.h"
#include "core/render/flatten.h"
#include "core/render/selection_ops.h"
#include "core/render/shape_render.h"

namespace bw {

namespace {

// Compares against fixed ASCII characters, so the result does not depend on the locale and bytes
// above 127 in a UTF-8 name count as part of a word.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The number after the prefix, when the first word there is an unsigned decimal that can
// still be incremented.
std::optional<uint64_t> name_number(std::string_view rest) {
    // With the prefix "Layer", both "Layer 12 copy" and "Layer12" give 12, while "Layer 3b" gives
    // nothing because the whole word has to be digits.
    size_t i = 0;
    while (i < rest.size() && is_space(rest[i])) ++i;
    size_t end = i;
    while (end < rest.size() && !is_space(rest[end])) ++end;
    std::string_view word = rest.substr(i, end - i);
    // One plus sign is dropped: "+5" reads as 5, "+" alone ends up empty and "++5" fails on the
    // second sign.
    if (!word.empty() && word[0] == '+') word.remove_prefix(1);
    if (word.empty()) return std::nullopt;
    uint64_t v = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return std::nullopt;
        if (!checked_mul<uint64_t>(v, 10, v) || !checked_add<uint64_t>(v, static_cast<uint64_t>(c - '0'), v)) {
            return std::nullopt;
        }
    }
    if (v == UINT64_MAX) return std::nullopt;  // one more would not fit
    return v;
}

bool listed(const std::vector<LayerId>& ids, LayerId id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

}  // namespace

std::string next_layer_name(const std::vector<Layer>& layers, std::string_view prefix) {
    uint64_t count = 0, largest = 0;
    for (const Layer& l : layers) {
        // The prefix match is plain text, so "Layers" counts for "Layer" too. A match raises the
        // count even when no number can be read from it.
        if (!std::string_view(l.name).starts_with(prefix)) continue;
        ++count;
        if (auto n = name_number(std::string_view(l.name).substr(prefix.size()))) largest = std::max(largest, *n);
    }
    // "Layer 1", "Layer 7" and "Layer copy" give a count of 3 and a largest number of 7, so the
    // next is "Layer 8". Two layers both called "Layer" give "Layer 3". The + 1 cannot wrap from
    // `largest`, since name_number refuses the top value.
    return std::string(prefix) + " " + std::to_string(std::max(count, largest) + 1);
}

std::optional<RectF> layer_bounds(const Document& doc, LayerId id) {
    const Layer* layer = doc.find_layer(id);
    if (!layer) return std::nullopt;
    if (const PixelContent* px = layer->pixels()) {
        const float x = static_cast<float>(px->x), y = static_cast<float>(px->y);
        return RectF{x, y, x + static_cast<float>(px->pixels->width), y + static_cast<float>(px->pixels->height)};
    }
    const auto r = render_object(*layer->shape(), doc.width, doc.height);
    if (!r) return std::nullopt;
    const float l = static_cast<float>(r->left), t = static_cast<float>(r->top);
    return RectF{l, t, l + static_cast<float>(r->image_width), t + static_cast<float>(r->image_height)};
}

std::optional<ContentBounds> layer_content_bounds(const Document& doc, const Layer& layer) {
    if (const PixelContent* px = layer.pixels()) {
        const auto box = alpha_bounds(*px->pixels);
        if (!box) return std::nullopt;
        // The offsets are widened to 64 bits before adding, so a layer placed near the int32 limit
        // does not overflow.
        return ContentBounds{layer.id, px->x + int64_t{box->x0}, px->y + int64_t{box->y0}, px->x + int64_t{box->x1},
                             px->y + int64_t{box->y1}};
    }
    const auto r = render_object(*layer.shape(), doc.width, doc.height);
    if (!r) return std::nullopt;
    const float l = static_cast<float>(r->left), t = static_cast<float>(r->top);
    // Rounding outwards keeps partly covered pixels inside: a left edge of 10.25 with a width of
    // 20 gives 10 to 31.
    return ContentBounds{layer.id, sat_cast<int64_t>(std::floor(l)), sat_cast<int64_t>(std::floor(t)),
                         sat_cast<int64_t>(std::ceil(l + static_cast<float>(r->image_width))),
                         sat_cast<int64_t>(std::ceil(t + static_cast<float>(r->image_height)))};
}

void rasterize_layer(Document& doc, LayerId id) {
    Layer* layer = doc.find_layer(id);
    if (!layer) return;
    if (PixelContent* px = layer->pixels()) {
        px->image.reset();
        px->ink.reset();
        return;
    }
    auto crop = render_layer_cropped(*layer, doc.width, doc.height);
    // Replaces only the content; the layer keeps its id, name and place in the list.
    if (!crop) return;
    PixelContent content;
    content.pixels = SharedPixels(std::move(crop->pixels));
    content.x = crop->x;
    content.y = crop->y;
    layer->content = std::move(content);
}

void expand_layer_to_page(Document& doc, LayerId id) {
    Layer* layer = doc.find_layer(id);
    if (!layer) return;
    PixelContent* px = layer->pixels();
    if (!px) return;
    // A reference into the current buffer, so the copying below has to finish before px->pixels is
    // replaced.
    const PixelBuffer& old = *px->pixels;
    // A layer that already fits the page exactly returns here with its image object and strokes
    // intact.
    if (px->x == 0 && px->y == 0 && old.width == doc.width && old.height == doc.height) return;

    PixelBuffer page(doc.width, doc.height);
    if (old.valid()) {
        // The overlap of layer and page. A layer 100 wide at x = -30 on a page 80 wide gives
        // columns 0 to 70, read from its own column 30 onwards.
        const int64_t x0 = std::max<int64_t>(px->x, 0), y0 = std::max<int64_t>(px->y, 0);
        const int64_t x1 = std::min<int64_t>(int64_t{px->x} + old.width, doc.width);
        const int64_t y1 = std::min<int64_t>(int64_t{px->y} + old.height, doc.height);
        for (int64_t y = y0; y < y1; ++y) {
            // Without overlap in x the difference is zero or negative, and as a size_t a negative
            // one would be a huge copy length.
            if (x1 <= x0) break;
            std::memcpy(page.pixel(static_cast<uint32_t>(x0), static_cast<uint32_t>(y)),
                        old.pixel(static_cast<uint32_t>(x0 - px->x), static_cast<uint32_t>(y - px->y)),
                        static_cast<size_t>(x1 - x0) * 4);
        }
    }
    if (px->ink) {
        // Stroke origins are relative to the layer's corner, so they take up its offset before
        // that becomes 0: a layer at x = 15 with at_x = 5 ends with at_x = 20.
        for (Stroke& s : ink_strokes_mut(*layer)) {
            s.at_x += px->x;
            s.at_y += px->y;
        }
    }
    px->pixels = SharedPixels(std::move(page));
    px->image.reset();
    px->x = 0;
    px->y = 0;
}

std::optional<LayerPixels> layer_pixels(const Document& doc, LayerId id) {
    const Layer* layer = doc.find_layer(id);
    if (!layer) return std::nullopt;
    if (const PixelContent* px = layer->pixels()) return LayerPixels{px->pixels, px->x, px->y};
    auto crop = render_layer_cropped(*layer, doc.width, doc.height);
    if (!crop) return std::nullopt;
    return LayerPixels{SharedPixels(std::move(crop->pixels)), crop->x, crop->y};
}

std::optional<PixelBuffer> render_layer_alone(const Document& doc, LayerId id) {
    const Layer* layer = doc.find_layer(id);
    if (!layer) return std::nullopt;
    std::vector<Layer> one;
    one.push_back(clone_layer(*layer));
    // A hidden layer is drawn as well; only the clone's flag changes.
    one[0].visible = true;
    return flatten_layers(one, doc.width, doc.height);
}

void set_selection_from_mask(Document& doc, std::vector<uint8_t> mask, uint32_t width, uint32_t height) {
    // A mask of the wrong size removes the selection, so the loops below never index past its end.
    // The cast makes the product size_t arithmetic rather than 32-bit.
    if (mask.size() != static_cast<size_t>(width) * height) {
        doc.selection.reset();
        return;
    }
    // Starts as an inside-out box; x1 stays at -1 when no selected pixel is found.
    int64_t x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = mask.data() + static_cast<size_t>(y) * width;
        for (uint32_t x = 0; x < width; ++x) {
            if (row[x] == 0) continue;
            x0 = std::min<int64_t>(x0, x);
            x1 = std::max<int64_t>(x1, x);
            y0 = std::min<int64_t>(y0, y);
            y1 = y;
        }
    }
    if (x1 < 0) {
        doc.selection.reset();
        return;
    }
    SelectionMask sel;
    // The outline has to be traced before the mask is moved away on the next line.
    sel.outline = selection_outline(mask, width, height);
    sel.mask = std::move(mask);
    sel.width = width;
    sel.height = height;
    sel.x0 = static_cast<int32_t>(x0);
    sel.y0 = static_cast<int32_t>(y0);
    // The stored end is exclusive: a single selected pixel at (4, 7) gives the box (4, 7) to (5,
    // 8).
    sel.x1 = static_cast<int32_t>(x1 + 1);
    sel.y1 = static_cast<int32_t>(y1 + 1);
    doc.selection = std::move(sel);
}

void set_layer_selection(Document& doc, const std::vector<LayerId>& ids) {
    std::optional<LayerId> current;
    if (!ids.empty()) current = ids.back();
    // Another layer's edits are steps of their own (a text edit on another box included).
    if (current != doc.current_layer) doc.edit_merged = doc.text_style_merged = false;
    // Set after the comparison above, which needs the old value. An empty list leaves no current
    // layer.
    doc.current_layer = current;
    // Ids 3, 5, 9 make 9 current and leave 3 and 5 here. The empty case is separate because end()
    // - 1 is not valid on an empty vector. `ids` must not be doc.selected_layers itself, as assign
    // cannot read from the vector it fills.
    doc.selected_layers.assign(ids.begin(), ids.empty() ? ids.end() : ids.end() - 1);
}

std::vector<Layer> visible_layers_among(const std::vector<Layer>& layers, const std::vector<LayerId>& ids) {
    std::vector<Layer> out;
    // Walking the layers rather than the ids keeps the stacking order, and an id listed twice
    // still gives one clone.
    for (const Layer& l : layers)
        if (l.visible && listed(ids, l.id)) out.push_back(clone_layer(l));
    return out;
}

std::vector<Layer> layers_to_merge(const std::vector<Layer>& layers, const std::vector<LayerId>& ids) {
    std::vector<Layer> out;
    for (const Layer& l : layers) {
        // The list decides alone when it has entries, so a hidden layer is taken if listed;
        // visibility matters only for an empty list.
        if (ids.empty() ? !l.visible : !listed(ids, l.id)) continue;
        out.push_back(clone_layer(l));
        out.back().visible = true;
    }
    return out;
}

void end_gestures(Document& doc) {
    doc.pen_stroke.reset();
    doc.erase_gesture.reset();
}

}  // namespace bw
