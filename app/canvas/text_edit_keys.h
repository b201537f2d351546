// The keyboard side of on-canvas text editing: typed and pasted text, IME input, caret and
// word moves, deletion, the clipboard keys, select all and the keys that end the session.
// The frame runs it before the shortcuts (`text_edit_keys`, below); every event it
// handles is consumed, so keys typed into a box never reach the shortcuts.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "app/state/app_state.h"
#include "app/platform/frame_context.h"

namespace bw {

// Where the editor's clipboard keys read and write text: the system clipboard, or a
// stand-in in tests.
struct TextClipboard {
    std::string (*read)() = nullptr;
    bool (*write)(std::string_view text) = nullptr;
};

// The system clipboard's text.
TextClipboard system_text_clipboard();

// Typed text as it goes into a box: characters below 32 and from 127 to 159 dropped.
std::string typeable_text(std::string_view typed);

// Pasted text as it goes into a box: CR LF and then every other CR become LF.
std::string pasted_text(std::string_view pasted);

// Gives the frame's events, in order, to the open session's editor; stops when the session
// ends. Without the command key every key event is the editor's; with it only the arrows,
// Backspace, Enter, Delete and A are (Ctrl+Z and the rest go on to the shortcuts). Copy and
// cut are taken when something is selected, paste when the clipboard holds text.
void text_edit_events(AppState& app, std::span<InputEvent> events, double time, const TextClipboard& clipboard);

// Keys, text and clipboard keys of an on-canvas text session (ends it when it no longer
// matches the selection or the tool).
void text_edit_keys(AppState& app, FrameContext& fx);

}  // namespace bw
