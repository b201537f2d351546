// The two colour themes of the interface, "Azul-noite" (night blue) and "Clássico", both
// dark, written into Dear ImGui's style. Applying one replaces every colour the themes
// set, so switching back and forth leaves no trace of the other palette.
#pragma once

#include <cstdint>

struct ImGuiStyle;

namespace bw {

struct ThemeColour {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const ThemeColour&) const = default;
};

// Every value the themes set; `palette(night)` fills it.
struct UiPalette {
    ThemeColour base_fill;       // windows, panels and non-interactive frames
    ThemeColour frame_stroke;    // separators and frames of non-interactive widgets
    ThemeColour text;
    ThemeColour inactive_fill;   // widgets at rest, and open menus
    ThemeColour hovered_fill;
    ThemeColour active_fill;
    ThemeColour selection_fill;
    ThemeColour selection_stroke;
    ThemeColour link;
    ThemeColour faint_fill;      // striped rows
    ThemeColour extreme_fill;    // behind editable text and scroll bars
    // A slider's value is drawn across its grab: the grab keeps well apart from the text
    // colour, at rest and while dragged, so that no digit disappears under it.
    ThemeColour slider_grab;
    ThemeColour slider_grab_active;
    ThemeColour window_stroke{60, 60, 60};
    ThemeColour open_stroke{210, 210, 210};  // text of an open menu's title
    ThemeColour warning{255, 143, 0};
    ThemeColour error{255, 0, 0};
    float widget_rounding = 6.0f;
    float frame_rounding = 4.0f;  // non-interactive frames
    float window_rounding = 6.0f;
    float menu_rounding = 6.0f;
    float window_stroke_width = 1.0f;
};

UiPalette palette(bool night);

// The night theme's accent, for the size readout, the zoom number and the tabs strip.
inline constexpr ThemeColour kNightAccent{98, 186, 243};

// Writes the dark defaults and then the chosen palette into `style`; spacing, text and
// interaction settings stay as they are.
void apply_ui_theme(ImGuiStyle& style, bool night);

}  // namespace bw
