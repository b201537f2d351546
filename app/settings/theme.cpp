/*
 * Defines the night and the grey palette and spreads the chosen one over an ImGui style.
 * `apply_ui_theme` fetches the palette, resets the style's colours to ImGui's dark set, then
 * overwrites entries with palette colours converted to floats, and last sets roundings and border
 * widths. Colours it does not assign keep the toolkit's dark values. It writes only to the style
 * it is given, so it can be called again to switch palettes.
 */
#include "app/settings/theme.h"

#include "imgui.h"

namespace bw {
namespace {

// Maps each 0..255 channel to ImGui's 0..1 range, so 38 becomes about 0.149. `alpha` multiplies
// the colour's own opacity instead of replacing it.
ImVec4 col(ThemeColour c, float alpha = 1.0f) {
    return ImVec4(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f * alpha);
}

// Goes from `a` at t = 0 to `b` at t = 1; the result is opaque whatever the inputs' alpha. `t`
// must stay within 0..1, or a channel could leave the range of a byte.
ThemeColour mix(ThemeColour a, ThemeColour b, float t) {
    // The difference is taken as int, so it may be negative, and the added 0.5 rounds the result.
    // Night text red 200 towards fill red 18 at 0.45: 200 - 81.9 + 0.5 = 118.6, stored as 118.
    auto m = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(x + (y - x) * t + 0.5f); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), 255};
}

}  // namespace

// Sets only the colours that differ between the two themes. The window stroke, the stroke width
// and the roundings are not touched, so both themes share what `UiPalette` itself gives them.
UiPalette palette(bool night) {
    UiPalette p;
    if (night) {
        p.base_fill = {18, 24, 38};
        p.frame_stroke = {28, 44, 70};
        p.text = {200, 211, 230};
        p.inactive_fill = {24, 38, 62};
        p.hovered_fill = {32, 52, 86};
        p.active_fill = {40, 68, 112};
        p.selection_fill = {20, 74, 128};
        p.selection_stroke = {98, 186, 243};
        p.link = {98, 186, 243};
        p.faint_fill = {22, 30, 46};
        p.extreme_fill = {8, 12, 20};
        // Copies the selection colour, so it has to come after `selection_fill` is set.
        p.slider_grab = p.selection_fill;
        p.slider_grab_active = {28, 88, 150};
    } else {
        p.base_fill = {38, 38, 38};
        p.frame_stroke = {60, 60, 60};
        p.text = {222, 222, 222};
        p.inactive_fill = {56, 56, 56};
        p.hovered_fill = {70, 70, 70};
        p.active_fill = {84, 84, 84};
        p.selection_fill = {38, 96, 170};
        p.selection_stroke = {192, 222, 255};
        p.link = {90, 170, 255};
        p.faint_fill = {44, 44, 44};
        p.extreme_fill = {28, 28, 28};
        p.slider_grab = p.selection_fill;
        p.slider_grab_active = {30, 86, 156};
    }
    return p;
}

void apply_ui_theme(ImGuiStyle& style, bool night) {
    const UiPalette p = palette(night);
    // Start from the toolkit's dark colours so nothing of the other palette survives.
    ImGui::StyleColorsDark(&style);
    ImVec4* c = style.Colors;

    c[ImGuiCol_Text] = col(p.text);
    // Dimmed text (shortcut labels, disabled entries): the text colour half-way to the fill.
    c[ImGuiCol_TextDisabled] = col(mix(p.text, p.base_fill, 0.45f));
    c[ImGuiCol_WindowBg] = col(p.base_fill);
    // Fully transparent, so a child region shows the fill of the window behind it.
    c[ImGuiCol_ChildBg] = ImVec4(0, 0, 0, 0);
    c[ImGuiCol_PopupBg] = col(p.base_fill);
    c[ImGuiCol_MenuBarBg] = col(p.base_fill);
    c[ImGuiCol_TitleBg] = col(p.base_fill);
    c[ImGuiCol_TitleBgActive] = col(p.base_fill);
    c[ImGuiCol_TitleBgCollapsed] = col(p.base_fill);
    c[ImGuiCol_Border] = col(p.window_stroke);
    c[ImGuiCol_BorderShadow] = ImVec4(0, 0, 0, 0);
    c[ImGuiCol_Separator] = col(p.frame_stroke);
    c[ImGuiCol_SeparatorHovered] = col(p.hovered_fill);
    c[ImGuiCol_SeparatorActive] = col(p.active_fill);

    // Interactive parts follow one scheme from here on: inactive fill at rest, hovered fill under
    // the pointer, active fill while pressed or selected. Keep the three in step when adding a
    // widget colour.
    c[ImGuiCol_FrameBg] = col(p.inactive_fill);
    c[ImGuiCol_FrameBgHovered] = col(p.hovered_fill);
    c[ImGuiCol_FrameBgActive] = col(p.active_fill);
    c[ImGuiCol_Button] = col(p.inactive_fill);
    c[ImGuiCol_ButtonHovered] = col(p.hovered_fill);
    c[ImGuiCol_ButtonActive] = col(p.active_fill);
    // Header: an open menu's title (the open state), hovered and pressed rows.
    c[ImGuiCol_Header] = col(p.inactive_fill);
    c[ImGuiCol_HeaderHovered] = col(p.hovered_fill);
    c[ImGuiCol_HeaderActive] = col(p.active_fill);
    c[ImGuiCol_Tab] = col(p.inactive_fill);
    c[ImGuiCol_TabHovered] = col(p.hovered_fill);
    c[ImGuiCol_TabActive] = col(p.active_fill);
    c[ImGuiCol_TabUnfocused] = col(p.inactive_fill);
    // Same fill as `TabActive`, so the selected tab looks the same when its window loses focus.
    c[ImGuiCol_TabUnfocusedActive] = col(p.active_fill);
    // The track takes the darkest fill, so that the grab, at the inactive fill, stands out from
    // it.
    c[ImGuiCol_ScrollbarBg] = col(p.extreme_fill);
    c[ImGuiCol_ScrollbarGrab] = col(p.inactive_fill);
    c[ImGuiCol_ScrollbarGrabHovered] = col(p.hovered_fill);
    c[ImGuiCol_ScrollbarGrabActive] = col(p.active_fill);
    c[ImGuiCol_CheckMark] = col(p.text);
    c[ImGuiCol_SliderGrab] = col(p.slider_grab);
    c[ImGuiCol_SliderGrabActive] = col(p.slider_grab_active);
    c[ImGuiCol_ResizeGrip] = col(p.inactive_fill);
    c[ImGuiCol_ResizeGripHovered] = col(p.hovered_fill);
    c[ImGuiCol_ResizeGripActive] = col(p.active_fill);
    c[ImGuiCol_TextSelectedBg] = col(p.selection_fill);
    c[ImGuiCol_NavHighlight] = col(p.selection_stroke);
    c[ImGuiCol_DragDropTarget] = col(p.selection_stroke);
    // Only the alternate rows get a fill from the palette; the other rows keep the value set by
    // `StyleColorsDark`.
    c[ImGuiCol_TableRowBgAlt] = col(p.faint_fill);
    c[ImGuiCol_TableBorderLight] = col(p.frame_stroke);
    c[ImGuiCol_TableBorderStrong] = col(p.window_stroke);

    // `StyleColorsDark` resets colours only, so these sizes are assigned on each call as well.
    style.FrameRounding = p.widget_rounding;
    style.GrabRounding = p.widget_rounding;
    style.TabRounding = p.widget_rounding;
    style.ScrollbarRounding = p.widget_rounding;
    style.ChildRounding = p.frame_rounding;
    style.WindowRounding = p.window_rounding;
    style.PopupRounding = p.menu_rounding;
    style.WindowBorderSize = p.window_stroke_width;
    style.PopupBorderSize = p.window_stroke_width;
    style.FrameBorderSize = 0.0f;  // widgets at rest have no outline
}

}  // namespace bw
