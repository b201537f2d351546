// The small layer operations that layer and selection commands are built from: numbered
// names for new layers, layer and content bounds, turning a layer into plain pixels, page-
// sized buffers, one layer's pixels or picture, installing a selection from a mask, the layer
// multi-selection, the layer lists for merging and copying, and ending gestures.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/pixel_buffer.h"
#include "core/model/document.h"
#include "core/render/vector_path.h"

namespace bw {

// prefix + " " + (max(c, m) + 1), where c counts names starting with the prefix and m is the
// largest number read from them (the first word after it, as an unsigned 64-bit decimal with
// an optional "+"; a number that cannot be incremented counts as none).
std::string next_layer_name(const std::vector<Layer>& layers, std::string_view prefix);

// A pixel layer's buffer rectangle, or the picture a shape layer renders to at the page
// size; nothing for an unknown id or a shape that renders to nothing.
std::optional<RectF> layer_bounds(const Document& doc, LayerId id);

struct ContentBounds {
    LayerId id = 0;
    int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // page pixels, x1 and y1 exclusive
    bool operator==(const ContentBounds&) const = default;
};

// The page rectangle of a layer's pixels whose alpha is not 0 (a shape: its bounds rounded
// outwards); nothing when it has none.
std::optional<ContentBounds> layer_content_bounds(const Document& doc, const Layer& layer);

// Makes the layer a plain pixel layer: a pixel layer loses its image and ink objects; a shape
// layer becomes its rendering cropped to its pixels (left unchanged when it renders to nothing).
void rasterize_layer(Document& doc, LayerId id);

// Gives a pixel layer a transparent page-sized buffer at (0, 0) holding its old pixels where
// they were (cut at the page), strokes moved with them and the image object dropped.
void expand_layer_to_page(Document& doc, LayerId id);

struct LayerPixels {
    SharedPixels pixels;
    int32_t x = 0, y = 0;
};

// A pixel layer's own shared buffer and position, or a shape layer rendered and cropped;
// nothing for an unknown id or a shape that renders to nothing.
std::optional<LayerPixels> layer_pixels(const Document& doc, LayerId id);

// The layer alone, made visible, at its opacity on a page-sized image; nothing for an unknown
// id or an empty page.
std::optional<PixelBuffer> render_layer_alone(const Document& doc, LayerId id);

// Installs a page-sized mask as the selection with its outline and bounds; an all-zero mask
// removes the selection. `previous_selection` is left alone.
void set_selection_from_mask(Document& doc, std::vector<uint8_t> mask, uint32_t width, uint32_t height);

// The last id becomes the current layer, the ones before it the multi-selection; clears
// `edit_merged` and `text_style_merged` when the current layer changes.
void set_layer_selection(Document& doc, const std::vector<LayerId>& ids);

// Clones, bottom to top, of the visible layers whose id is listed.
std::vector<Layer> visible_layers_among(const std::vector<Layer>& layers, const std::vector<LayerId>& ids);

// Clones made visible, bottom to top: of the listed layers (visible or not), or of every
// visible layer when the list is empty.
std::vector<Layer> layers_to_merge(const std::vector<Layer>& layers, const std::vector<LayerId>& ids);

// Drops the pen stroke and the erase gesture in progress without applying more of them.
void end_gestures(Document& doc);

}  // namespace bw
