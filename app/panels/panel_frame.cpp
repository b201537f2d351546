/*
 * Cuts the viewport's work area into strips and opens an undecorated window over each.
 * `start_panel_layout` gives the whole area, each `take_strip` call removes a piece from `rest`,
 * and what remains can go to `begin_central_panel`. The order of the calls is the layout: an
 * earlier strip spans the full side, a later one only what is left of it. Both begin functions
 * need `end_panel`, whatever is drawn in between.
 */
#include "app/panels/panel_frame.h"

#include <algorithm>

#include "app/settings/localisation.h"
#include "imgui.h"

namespace bw {
namespace {

constexpr ImGuiWindowFlags kPanelFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                         ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoSavedSettings |
                                         ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoFocusOnAppearing;

// Applies to the next `Begin` only, so it has to come directly before it.
void place_next_window(const ScreenRect& r) {
    ImGui::SetNextWindowPos(ImVec2(r.min.x, r.min.y));
    ImGui::SetNextWindowSize(ImVec2(std::max(r.width(), 0.0f), std::max(r.height(), 0.0f)));
}

}  // namespace

PanelLayout start_panel_layout() {
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    PanelLayout layout;
    layout.rest.min = {vp->WorkPos.x, vp->WorkPos.y};
    layout.rest.max = {vp->WorkPos.x + vp->WorkSize.x, vp->WorkPos.y + vp->WorkSize.y};
    return layout;
}

ScreenRect take_strip(PanelLayout& layout, PanelEdge edge, float extent) {
    // `r` refers to the layout itself while `s` is a copy: narrowing both to the same coordinate
    // leaves no gap or overlap. With `rest` spanning x 0 to 1000, a Right strip of 360 gets 640 to
    // 1000 and `rest` keeps 0 to 640.
    ScreenRect& r = layout.rest;
    ScreenRect s = r;
    switch (edge) {
        case PanelEdge::Top:
            // Capped at the space left, so `rest` can shrink to nothing but an oversized request
            // does not turn it inside out.
            extent = std::min(extent, r.height());
            s.max.y = r.min.y + extent;
            r.min.y = s.max.y;
            break;
        case PanelEdge::Bottom:
            extent = std::min(extent, r.height());
            s.min.y = r.max.y - extent;
            r.max.y = s.min.y;
            break;
        case PanelEdge::Left:
            extent = std::min(extent, r.width());
            s.max.x = r.min.x + extent;
            r.min.x = s.max.x;
            break;
        case PanelEdge::Right:
            extent = std::min(extent, r.width());
            s.min.x = r.max.x - extent;
            r.max.x = s.min.x;
            break;
    }
    return s;
}

void begin_panel(const char* id, const ScreenRect& strip, PanelEdge edge, float pad_x, float pad_y, bool menu_bar) {
    place_next_window(strip);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(pad_x, pad_y));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1, 1));  // a bar may be thinner than 32
    ImGui::Begin(id, nullptr, kPanelFlags | (menu_bar ? ImGuiWindowFlags_MenuBar : 0));
    // `Begin` has taken these values by now; popping here gives the panel's contents and popups
    // the normal style again. The count must match the pushes above.
    ImGui::PopStyleVar(4);
    // The separator on the inner edge, drawn over the panel's own clipping margin.
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImU32 line = ImGui::GetColorU32(ImGuiCol_Separator);
    ImVec2 a, b;
    // The line covers the last point inside the strip. A Top strip from y 0 to 30 gets it at 29 to
    // 30, as `AddRectFilled` below widens the flat side to one point.
    switch (edge) {
        case PanelEdge::Top: a = {strip.min.x, strip.max.y - 1}; b = {strip.max.x, strip.max.y - 1}; break;
        case PanelEdge::Bottom: a = {strip.min.x, strip.min.y}; b = {strip.max.x, strip.min.y}; break;
        case PanelEdge::Left: a = {strip.max.x - 1, strip.min.y}; b = {strip.max.x - 1, strip.max.y}; break;
        case PanelEdge::Right: a = {strip.min.x, strip.min.y}; b = {strip.min.x, strip.max.y}; break;
    }
    dl->PushClipRect(ImVec2(strip.min.x, strip.min.y), ImVec2(strip.max.x, strip.max.y), false);
    // A filled one-point rectangle stays crisp where an anti-aliased line would blur.
    dl->AddRectFilled(a, ImVec2(std::max(b.x, a.x + 1), std::max(b.y, a.y + 1)), line);
    dl->PopClipRect();
}

void end_panel() { ImGui::End(); }

void begin_central_panel(const char* id, const ScreenRect& rect) {
    place_next_window(rect);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1, 1));
    // The mouse wheel does not scroll this window, even if its contents are larger than it.
    ImGui::Begin(id, nullptr, kPanelFlags | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoScrollWithMouse);
    ImGui::PopStyleVar(4);
}

float tool_panel_width() { return startup_language() == Language::Portuguese ? 150.0f : 172.0f; }

}  // namespace bw
