// The canvas's records kept in `AppState` between frames: the gesture in progress, the
// on-canvas text session and the layer transform. The canvas code fills them in; the shell
// only holds them and drops them when another document becomes current.
#pragma once

#include <cstdint>

namespace bw {

// Pointer gesture on the canvas; default-constructed means none.
struct CanvasGesture {};

// On-canvas text editing of one text object.
struct TextEditSession {};

// The layer transform in progress.
struct LayerTransform {};

// What the transform panel's buttons decided, taken by the frame after the dialogs.
enum class TransformRequest : uint8_t { Apply, Cancel };

}  // namespace bw
