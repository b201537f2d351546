// The colour button and its picker popup: a saturation and value square, a hue bar and the
// colour code, drawn as coloured triangle meshes every frame the popup is open (no
// textures). The working hue and saturation live in the window's storage so that they
// survive black and grey, where the bytes alone cannot carry them.
#include <algorithm>
#include <cstdio>
#include <string>

#include "app/widgets/colour_widgets.h"
#include "core/base/numeric.h"
#include "imgui.h"
#include "imgui_internal.h"

namespace bw {
namespace {

constexpr float kSquareSide = 200, kHueWidth = 200, kHueHeight = 36, kInset = 10;
constexpr ImU32 kOutline = IM_COL32(90, 90, 90, 255);

ImU32 opaque(Rgb c) { return IM_COL32(c[0], c[1], c[2], 255); }
ImU32 opaque_hsv(float h, float s, float v) { return opaque(rgb_from_hsva(PickerHsva{h, s, v, 1})); }

Rgb bytes(RgbRef rgb) { return Rgb{rgb[0], rgb[1], rgb[2]}; }
void store(RgbRef rgb, Rgb c) { std::copy(c.begin(), c.end(), rgb.begin()); }

// Keys of the state in the window's storage, derived from the picker's identity.
struct StateKeys {
    ImGuiID stored, h, s, v, a;
    explicit StateKeys(ImGuiID picker)
        : stored(ImHashStr("stored", 0, picker)), h(ImHashStr("h", 0, picker)), s(ImHashStr("s", 0, picker)),
          v(ImHashStr("v", 0, picker)), a(ImHashStr("a", 0, picker)) {}
};

// The stored state when it still gives the current colour, else one built from the colour:
// a change from outside (a swatch, the eyedropper, the caller) rebuilds it.
PickerHsva load_state(ImGuiStorage& st, const StateKeys& k, Rgb current) {
    if (st.GetBool(k.stored)) {
        const PickerHsva kept{st.GetFloat(k.h), st.GetFloat(k.s), st.GetFloat(k.v), st.GetFloat(k.a, 1)};
        if (rgb_from_hsva(kept) == current) return kept;
    }
    return hsva_from_rgb(current);
}

void save_state(ImGuiStorage& st, const StateKeys& k, const PickerHsva& c) {
    st.SetBool(k.stored, true);
    st.SetFloat(k.h, c.h);
    st.SetFloat(k.s, c.s);
    st.SetFloat(k.v, c.v);
    st.SetFloat(k.a, c.a);
}

// A grid of (cols + 1) × (rows + 1) vertices over [min, max], each cell two triangles
// (i, i+1, i+row) and (i+1, i+row+1, i+row), coloured per vertex.
template <class ColourAt>
void draw_mesh(ImDrawList* d, ImVec2 min, ImVec2 max, int cols, int rows, ColourAt colour_at) {
    const int row_len = cols + 1;
    d->PrimReserve(cols * rows * 6, row_len * (rows + 1));
    const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
    const auto base = static_cast<ImDrawIdx>(d->_VtxCurrentIdx);
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= cols; ++c)
            d->PrimWriteVtx(ImVec2(min.x + (max.x - min.x) * c / cols, min.y + (max.y - min.y) * r / rows), uv,
                            colour_at(r, c));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const auto i = static_cast<ImDrawIdx>(base + r * row_len + c);
            const auto right = static_cast<ImDrawIdx>(i + 1), below = static_cast<ImDrawIdx>(i + row_len);
            d->PrimWriteIdx(i);
            d->PrimWriteIdx(right);
            d->PrimWriteIdx(below);
            d->PrimWriteIdx(right);
            d->PrimWriteIdx(static_cast<ImDrawIdx>(below + 1));
            d->PrimWriteIdx(below);
        }
}

// A grey 1-pixel frame just outside [min, max], square corners.
void draw_outline(ImDrawList* d, ImVec2 min, ImVec2 max) {
    d->AddRect(ImVec2(min.x - 1, min.y - 1), ImVec2(max.x + 1, max.y + 1), kOutline, 0.0f, 0, 1.0f);
}

// A disc in the colour ringed white, inside a thin black circle.
void draw_marker(ImDrawList* d, ImVec2 at, ImU32 fill) {
    d->AddCircleFilled(at, 7.0f, fill);
    d->AddCircle(at, 7.0f, IM_COL32_WHITE, 0, 2.0f);
    d->AddCircle(at, 8.5f, IM_COL32_BLACK, 0, 1.0f);
}

// A region that senses clicks and drags; true while the pointer works it (pressed on it,
// or dragging from it). `min` and `max` receive the drawing area, inset on every side.
bool drag_area(const char* id, ImVec2 size, ImVec2& min, ImVec2& max) {
    ImGui::InvisibleButton(id, size);
    min = ImVec2(ImGui::GetItemRectMin().x + kInset, ImGui::GetItemRectMin().y + kInset);
    max = ImVec2(ImGui::GetItemRectMax().x - kInset, ImGui::GetItemRectMax().y - kInset);
    return ImGui::IsItemActive();
}

bool sv_square(PickerHsva& c) {
    ImVec2 min, max;
    bool changed = false;
    if (drag_area("##sv", ImVec2(kSquareSide, kSquareSide), min, max)) {
        const ImVec2 p = ImGui::GetIO().MousePos;
        const float s = clamp01((p.x - min.x) / (max.x - min.x));
        const float v = clamp01((max.y - p.y) / (max.y - min.y));
        if (s != c.s || v != c.v) {
            c.s = s;
            c.v = v;
            changed = true;
        }
    }
    ImDrawList* d = ImGui::GetWindowDrawList();
    constexpr int kCells = 16;
    draw_mesh(d, min, max, kCells, kCells, [&](int r, int col) {
        return opaque_hsv(c.h, static_cast<float>(col) / kCells, 1.0f - static_cast<float>(r) / kCells);
    });
    draw_outline(d, min, max);
    draw_marker(d, ImVec2(min.x + c.s * (max.x - min.x), max.y - c.v * (max.y - min.y)), opaque(rgb_from_hsva(c)));
    return changed;
}

bool hue_bar(PickerHsva& c) {
    ImVec2 min, max;
    bool changed = false;
    if (drag_area("##hue", ImVec2(kHueWidth, kHueHeight), min, max)) {
        const float h = clamp01((ImGui::GetIO().MousePos.x - min.x) / (max.x - min.x));
        if (h != c.h) {
            c.h = h;
            changed = true;
        }
    }
    ImDrawList* d = ImGui::GetWindowDrawList();
    constexpr int kCells = 36;
    draw_mesh(d, min, max, kCells, kCells,
              [&](int, int col) { return opaque_hsv(static_cast<float>(col) / kCells, 1.0f, 1.0f); });
    draw_outline(d, min, max);
    draw_marker(d, ImVec2(min.x + c.h * (max.x - min.x), (min.y + max.y) / 2), opaque_hsv(c.h, 1.0f, 1.0f));
    return changed;
}

}  // namespace

bool colour_code_row(PickerHsva& state, uint32_t picker_id) {
    const Rgb rgb = rgb_from_hsva(state);
    ImGui::Text("RGB(%d, %d, %d)", rgb[0], rgb[1], rgb[2]);
    ImGui::SameLine();
    ImGui::PushID(static_cast<int>(picker_id));
    // While the field has the keyboard the toolkit shows its own edit buffer (the text as
    // typed, valid or not); once focus leaves it shows the colour's code again.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s", colour_code(rgb).c_str());
    ImGui::SetNextItemWidth(72);
    const bool edited = ImGui::InputText("##code", buf, sizeof buf);
    ImGui::PopID();
    if (!edited) return false;
    const std::optional<Rgb> typed = parse_colour_code(buf);
    if (!typed) return false;
    state = hsva_from_rgb(*typed);
    return true;
}

bool colour_picker_contents(uint32_t picker_id, RgbRef rgb) {
    ImGuiStorage& st = *ImGui::GetStateStorage();
    const StateKeys keys(picker_id);
    PickerHsva state = load_state(st, keys, bytes(rgb));
    ImGui::PushID(static_cast<int>(picker_id));
    bool changed = sv_square(state);
    changed |= hue_bar(state);
    ImGui::PopID();
    changed |= colour_code_row(state, picker_id);
    if (changed) store(rgb, rgb_from_hsva(state));
    save_state(st, keys, state);
    return changed;
}

bool colour_picker_button(const char* id, RgbRef rgb) {
    ImGui::PushID(id);
    const bool clicked = ImGui::InvisibleButton("##button", ImVec2(36, 18));
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    const bool hovered = ImGui::IsItemHovered();
    ImDrawList* d = ImGui::GetWindowDrawList();
    // Through the style's alpha: faded while disabled.
    d->AddRectFilled(min, max, ImGui::GetColorU32(opaque(bytes(rgb))), 3.0f);
    d->AddRect(min, max, ImGui::GetColorU32(hovered ? IM_COL32(255, 255, 255, 255) : IM_COL32(120, 120, 120, 255)),
               3.0f, 0, 1.0f);
    // The same in every language: the localisation table has no entry for it.
    if (hovered) ImGui::SetTooltip("Escolher cor");

    // While the popup is open the button lies outside it: a press there closes the popup and
    // never becomes a click, so a click only ever opens it.
    const ImGuiID popup = ImGui::GetID("##picker");
    if (clicked) ImGui::OpenPopupEx(popup, ImGuiPopupFlags_None);

    bool changed = false;
    // Below the button, like a drop-down menu.
    ImGui::SetNextWindowPos(ImVec2(min.x, max.y + ImGui::GetStyle().ItemSpacing.y));
    if (ImGui::BeginPopupEx(popup, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoTitleBar |
                                       ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove)) {
        changed = colour_picker_contents(ImHashStr("picker", 0, popup), rgb);
        ImGui::EndPopup();
    }
    ImGui::PopID();
    return changed;
}

}  // namespace bw
