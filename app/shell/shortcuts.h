// The keyboard shortcuts: each frame, before the panels are drawn, the frame's key presses
// become commands. A focused text field takes every key; another focused widget takes the
// single keys (tool letters, Esc, Delete, brackets, arrows) but leaves the Ctrl chords.
#pragma once

#include "app/state/app_state.h"
#include "app/platform/frame_context.h"

namespace bw {

// Takes the first press (a held key's repeats count) of `key` whose Alt and Shift match
// `mods` exactly and whose Ctrl-or-Super state is whether `mods` holds Ctrl or Super, and
// marks it consumed so no widget sees it later in the frame. False when there is none.
bool consume_shortcut_key(FrameContext& fx, Mods mods, Key key);

// The frame's shortcuts (see the header comment). Status texts carry the frame time.
void handle_shortcuts(AppState& app, FrameContext& fx);

// The keyboard shortcuts.
void handle_shortcuts(AppState& app, FrameContext& fx);

}  // namespace bw
