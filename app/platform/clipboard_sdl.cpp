/*
 * Reads and writes clipboard text through SDL; a failed read gives an empty text.
 */
#include <SDL.h>

#include "app/platform/clipboard.h"

namespace bw::platform {

std::string clipboard_text() {
    if (!SDL_HasClipboardText()) return {};
    char* text = SDL_GetClipboardText();
    if (!text) return {};
    std::string out(text);
    SDL_free(text);
    return out;
}

bool set_clipboard_text(std::string_view text) {
    // SDL needs a null-terminated string, which a string_view does not guarantee.
    const std::string copy(text);
    return SDL_SetClipboardText(copy.c_str()) == 0;
}

}  // namespace bw::platform
