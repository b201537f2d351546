// The commands on the whole image: the Image menu's quarter turns and mirrors, and the
// resize that the "Tamanho da imagem" dialog applies. Each is one undo step and ends with
// the after-edit bookkeeping; the selection does not survive them.
#pragma once

#include <cstdint>

#include "app/state/app_state.h"
#include "core/render/image_resize.h"

namespace bw {

// The Image menu's turn kinds.
enum class TurnKind : uint8_t { RotateRight = 0, RotateLeft = 1, MirrorHorizontal = 2, MirrorVertical = 3 };

// Turns or mirrors the page and every layer. A layer transform or a shape being dragged
// out is dropped first; the selection goes (not kept as the previous one) and the colour
// dialog's click history is emptied; a rotation refits the view. Nothing but the
// bookkeeping on an empty page.
void turn_image(AppState& app, TurnKind kind, double time);

// Resizes the image to width × height with the filter as one undo step: the selection
// goes, the view is refitted and the status tells the new size. On failure the status
// shows the reason and nothing changes.
void apply_image_resize(AppState& app, uint32_t width, uint32_t height, ResizeFilter filter, double time);

}  // namespace bw
