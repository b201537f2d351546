/*
 * Goes through all events of the frame before answering, so each matching press is consumed and
 * the order of Enter and Esc does not matter.
 */
#include "app/documents/prompt_keys.h"

namespace bw {

std::optional<bool> prompt_key_answer(FrameContext& fx) {
    bool enter = false, escape = false;
    for (InputEvent& e : fx.events) {
        if (is_key_press(e, Key::Enter) || is_key_press(e, Key::KeypadEnter)) {
            enter = true;
            e.consumed = true;
        } else if (is_key_press(e, Key::Escape)) {
            escape = true;
            e.consumed = true;
        }
    }
    if (escape) return false;
    if (enter) return true;
    return std::nullopt;
}

}  // namespace bw
