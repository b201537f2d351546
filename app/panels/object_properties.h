// The properties of one layer in the side panel: its name and opacity and, for a shape or a
// text box, its style (and a circle's radius). Edits act on the layer at once: the first
// change of an edit records one undo step holding the layer as it was, and further changes
// join that step until another undo step, undo, redo or a change of the current layer ends
// the group (`Document::edit_merged`; `Document::text_style_merged` for the style of the
// text being written on the canvas, see tool_style_options.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/state/app_state.h"

namespace bw {

// The kind named in a layer's title: the shape's tool, "Linha" for ink, else "Imagem"
// (never translated).
std::string layer_kind_name(const Layer& layer);

// Counts a change of the layer at `index`, whose state before the change is `before`. When
// `merged` is clear, records the undo step that brings `before` back (the oldest steps beyond
// 60 leave when `trim`), empties the redo history and sets `merged`.
void record_property_edit(Document& doc, size_t index, Layer before, bool& merged, bool trim);

// A circle's radius |b − a|, rounded half away from zero.
int32_t circle_radius(const ShapeObject& circle);
// Puts the edge point at (a.x + max(1, r), a.y).
void set_circle_radius(ShapeObject& circle, int32_t r);

// Title (when `show_title`), name row, opacity row and, when `show_style` and the layer
// holds a shape, its style editor (a change also becomes the kind's preset) and a circle's
// radius row. True when something changed in this frame.
bool object_properties(AppState& app, size_t index, bool show_style, bool show_title);

}  // namespace bw
