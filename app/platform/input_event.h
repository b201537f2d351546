// One input event of a frame, in the program's own form: the window layer turns each SDL
// event into one of these, the frame's early steps consume what they handle (shortcuts,
// close requests, dropped files, clipboard keys), and only the rest reach Dear ImGui.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace bw {

// Keys by what they produce: printable keys are their lower-case ASCII code (letters,
// digits, punctuation of a US layout), named keys have codes above 0xFF.
enum class Key : uint32_t {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Enter = 13,
    Escape = 27,
    Space = 32,
    Delete = 127,
    Left = 0x100,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    Insert,
    KeypadEnter,
    KeypadPlus,
    KeypadMinus,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Other = 0xFFFF,  // a key the program gives no meaning to
};

// The key of a printable character ('a'..'z' also for 'A'..'Z', '0'..'9', '[', ']', …).
constexpr Key key_of(char c) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return static_cast<Key>(static_cast<unsigned char>(c));
}

struct Mods {
    bool ctrl = false, shift = false, alt = false, super = false;
    bool operator==(const Mods&) const = default;
    bool none() const { return !ctrl && !shift && !alt && !super; }
};

// Pointer buttons as bit masks of `FrameContext::buttons_down`.
enum PointerButton : uint32_t {
    kButtonPrimary = 1,
    kButtonMiddle = 2,
    kButtonSecondary = 4,
    kButtonExtra1 = 8,
    kButtonExtra2 = 16,
};

struct InputEvent {
    enum class Kind : uint8_t {
        KeyDown,
        KeyUp,
        Text,          // `text`: UTF-8 typed text (an input method's committed text too)
        TextComposition,  // `text`: what an input method is composing, not yet typed; empty when it ends
        PointerMove,   // `x`, `y`
        PointerDown,   // `x`, `y`, `button`, `clicks`
        PointerUp,     // `x`, `y`, `button`
        Wheel,         // `wheel_x`, `wheel_y` in notches, positive up and right
        CloseRequest,  // the window's close button, or the session asking the program to end
        FileDropped,   // `text`: the path (raw bytes of the file system)
        FocusGained,
        FocusLost,
        Resized,       // the inner size changed; the frame context holds the new size
    };

    Kind kind = Kind::KeyDown;
    Key key = Key::None;
    Mods mods;
    bool repeat = false;  // a key held down repeating
    uint32_t button = 0;  // one PointerButton
    uint8_t clicks = 1;
    float x = 0, y = 0;   // window points
    float wheel_x = 0, wheel_y = 0;
    std::optional<float> force;  // pen pressure 0..1 of a pointer event, when the device gives one
    std::string text;
    // Set by the step that handled the event; consumed events are not given to Dear ImGui.
    bool consumed = false;
    // Index of the window layer's own record of this event, or -1 for an injected event.
    int32_t native = -1;
};

// Key press with exactly these modifiers (super is never part of a shortcut).
inline bool is_key_press(const InputEvent& e, Key key, Mods mods = {}) {
    return e.kind == InputEvent::Kind::KeyDown && e.key == key && e.mods.ctrl == mods.ctrl &&
           e.mods.shift == mods.shift && e.mods.alt == mods.alt;
}

// The platform's clipboard keys: Ctrl+C or Ctrl+Insert; Ctrl+X or Shift+Delete; Ctrl+V or
// Shift+Insert.
inline bool is_copy_command(const InputEvent& e) {
    return is_key_press(e, key_of('c'), {.ctrl = true}) || is_key_press(e, Key::Insert, {.ctrl = true});
}
inline bool is_cut_command(const InputEvent& e) {
    return is_key_press(e, key_of('x'), {.ctrl = true}) || is_key_press(e, Key::Delete, {.shift = true});
}
inline bool is_paste_command(const InputEvent& e) {
    return is_key_press(e, key_of('v'), {.ctrl = true}) || is_key_press(e, Key::Insert, {.shift = true});
}

}  // namespace bw
