// The commands that add, combine, reorder and remove whole layers (merge down, duplicate,
// delete, new empty layer, move up and down, show or hide), and the layer-making steps the
// canvas and the dialogs call: lifting the selected pixels into a layer, painting a mask into
// a new layer, adding a generated picture, starting an eraser stroke, the layer under a
// point and room on a notebook page for a new shape. Each takes `AppState` and the frame
// time, leaves its message in the document for the status line and changes nothing when it
// refuses.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/state/app_state.h"

namespace bw {

// Merges the visible selected layers (two or more) into the bottom one of them at page
// size, or else the current layer into the one below it, cropped to its pixels. Refuses
// without a current layer or at the bottom of the stack.
void merge_down(AppState& app, double time);

// One selected layer: a copy above it ("… cópia"), or with a selection the selected part
// of it as a new layer. No layer or several: one new layer holding what the selected (or
// all visible) layers show. Refuses when nothing is visible.
void duplicate_layers(AppState& app, double time);

// Removes every selected layer; the layer that takes the place of the topmost removed one
// becomes current. Nothing when no selected layer exists.
void delete_selected_layers(AppState& app);

// Moves the selected pixels of the current layer into a new layer above it (the source
// keeps their colour at alpha 0). False, changing nothing, without a selection or a layer.
bool lift_selection_to_layer(AppState& app, double time);

// A new layer above the current one holding `colour` where the page-sized `mask` is not 0,
// cut to the mask's box and named from `base_name` (Portuguese, localised here). Refuses
// an empty mask with "Nada a pintar.".
void paint_mask_into_new_layer(AppState& app, const std::vector<uint8_t>& mask, uint32_t width, uint32_t height,
                               Rgba colour, std::string_view base_name, double time);

// A page-sized picture as a new layer "Degradê n" above the current one; `status` (already
// localised) becomes the message. The tool stays.
void add_generated_layer(AppState& app, PixelBuffer image, std::string status, double time);

// The Eraser's press: opens the erase gesture on the current layer at the page point and
// erases its first dab (pixels) or the objects there. Refuses without a current layer.
void start_eraser_stroke(AppState& app, PointF point, double time);

// Grows a notebook page so that the shape (or text box, with room to type) fits with its
// margin, moving the shape with the growth. False when the page cannot grow (the document
// then holds the reason); always true on an image.
bool fit_shape_in_notebook(AppState& app, ShapeObject& shape, double time);

// After an undo step, a new layer "Texto n" holding the text box `box` on top of the stack (the
// base name stays Portuguese in every language, as the file's tool names do); its id.
LayerId push_text_layer(Document& doc, ShapeObject box);

// A new transparent page-sized layer "Camada n" above the current one; asks for the Move tool.
void new_empty_layer(AppState& app, double time);

// `pixels` as a new layer at (0, 0) above the current one (on top without one), named by the
// numbered-name rule from `base` and made current, with an undo step; asks for the Move tool
// and shows `status`. Nothing on an empty page.
void new_layer_above_current(AppState& app, SharedPixels pixels, std::string_view base, std::string_view status,
                             double time);

// Swaps the current layer with the one above (below) it, with an undo step; nothing at the
// top (bottom) or without a current layer.
void move_layer_up(AppState& app);
void move_layer_down(AppState& app);

// Shows or hides the current layer, with an undo step.
void toggle_current_layer_visibility(AppState& app);

// The page rectangle a new shape needs: its two points and everything it draws (a circle's
// or polygon's radius around the centre, a turned shape's corners), rounded outwards.
struct ShapeBox {
    int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const ShapeBox&) const = default;
};
ShapeBox shape_box(const ShapeObject& shape);

}  // namespace bw
