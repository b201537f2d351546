// "Tamanho da imagem": the window that edits the target size in pixels or percent, keeps
// the page's ratio on request and picks the resampling filter. Its step, run by the frame
// while `resize_dialog` is present, applies the resize (image_commands.h) or closes.
#pragma once

#include <cstdint>

#include "app/state/app_state.h"
#include "app/platform/frame_context.h"

namespace bw {

// Opens the window on the current page size, automatic filter, ratio kept.
void open_resize_dialog(AppState& app);

// Stores a typed size for one side (rounded; below 1 it is 1, above 16384 it is 16384) and,
// with `keep_ratio`, the other side at the old page's ratio, limited the same way.
void propose_resize_side(ResizeDialogState& state, bool width_side, double value, uint32_t old_width,
                         uint32_t old_height);

// True when Apply can act: the size is within the limits and differs from the page's.
bool resize_can_apply(const ResizeDialogState& state, uint32_t old_width, uint32_t old_height);

struct ResizeWindowResult {
    bool apply = false, cancel = false;
};

// The window's body for a page of old_width × old_height (each at least 1).
ResizeWindowResult resize_window(ResizeDialogState& state, uint32_t old_width, uint32_t old_height);

// What the window's flags run: Apply closes the window and resizes; Cancel closes it.
void resize_dialog_actions(AppState& app, const ResizeWindowResult& flags, double time);

// The frame's step: the window, then its actions.
void resize_dialog_step(AppState& app, FrameContext& fx);

}  // namespace bw
