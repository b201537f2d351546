// The layer transform as a command: opening it on the current layer (with the view moved
// back so the frame can be reached), applying it as one undoable change, cancelling it,
// and the keys and panel decisions that end it. While it is open the canvas edits its
// rectangle and angle (transform_handles.h) and nothing is written into the layer.
#pragma once

#include <string>

#include "app/state/app_state.h"
#include "app/platform/frame_context.h"

namespace bw {

// The filter the applied transform resamples pixel layers with (Lanczos).
inline constexpr uint8_t kTransformFilter = 4;
// Points the frame keeps from the canvas edges before the view is moved to show it.
inline constexpr float kTransformViewMargin = 48.0f;

// Opens a transform on the current layer at its rectangle on the page (`layer_rects`).
// Nothing while one is open or when the layer has not been drawn yet; a status text
// without a current layer or for an empty layer. Zooms out (never in) when the frame would
// lie too close to the canvas edges or beyond them.
void start_layer_transform(AppState& app, double time);

// Ctrl+T: transforms the current layer; with a selection, first lifts the selected pixels
// into a layer of their own unless the current layer already holds just them.
void transform_shortcut(AppState& app, double time);

// Closes the open transform and writes it into the layer as one undo step, with a status
// text giving the new size and turn; "Nada mudou." and no undo step when the rectangle and
// the angle are as they started or the layer is gone. Nothing when no transform is open.
void apply_layer_transform(AppState& app, double time);

// Closes the open transform without touching the layer. Nothing when none is open.
void cancel_layer_transform(AppState& app, double time);

// The status text of an applied transform of `w` × `h` pixels turned by `angle` degrees
// (0..360; shown as -180..180 in whole degrees).
std::string transform_status_text(float w, float h, float angle);

// Enter and Esc of a layer transform in progress.
void layer_transform_keys(AppState& app, FrameContext& fx);

// Applies or cancels the layer transform as `transform_request` says, and clears it.
void apply_transform_request(AppState& app, FrameContext& fx);

}  // namespace bw
