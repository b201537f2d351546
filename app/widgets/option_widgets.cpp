/*
 * Draws immediate-mode controls and small line icons straight into a window's draw list. The
 * controls reserve their area with an item first and paint over it, because the hover, active and
 * click queries refer to the last item submitted. The arithmetic of the slider, the dial and the
 * radius limits sits in functions without drawing, which the controls and setters call. Radius
 * limits travel from setter to getter through the root window's storage, so both must run under
 * the same root window within one frame.
 */
#include "app/widgets/option_widgets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "app/settings/fonts.h"
#include "app/settings/theme.h"
#include "core/base/numeric.h"
#include "core/base/tr.h"
#include "core/render/drag_gradient.h"
#include "core/render/text_box.h"
#include "imgui.h"
#include "imgui_internal.h"

namespace bw {
namespace {

ImU32 im(Rgba c) { return IM_COL32(c[0], c[1], c[2], c[3]); }
ImU32 im(ThemeColour c) { return IM_COL32(c.r, c.g, c.b, c.a); }
ImVec2 at(PointF o, float x, float y) { return ImVec2(o.x + x, o.y + y); }

constexpr float kIconW = 26.4f, kIconH = 18.0f;

void polyline(ImDrawList* d, PointF o, std::initializer_list<std::array<float, 2>> pts, ImU32 c, float w,
              bool closed = false) {
    // Room for eight points, with no check on the count: a caller with a longer list must enlarge
    // this first.
    ImVec2 v[8];
    int n = 0;
    for (const auto& p : pts) v[n++] = at(o, p[0], p[1]);
    d->AddPolyline(v, n, c, closed ? ImDrawFlags_Closed : ImDrawFlags_None, w);
}

void move_icon(ImDrawList* d, PointF o, ImU32 c) {
    const ImVec2 m = at(o, kIconW / 2, kIconH / 2);
    const float dirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& u : dirs) {
        const ImVec2 tip(m.x + u[0] * 7.2f, m.y + u[1] * 7.2f);
        d->AddLine(m, tip, c, 1.2f);
        // Barbs: 2.7 back along the arm, 2.1 to either side.
        const ImVec2 back(tip.x - u[0] * 2.7f, tip.y - u[1] * 2.7f);
        // (-u[1], u[0]) is the arm's direction turned by a quarter, so one formula serves all four
        // arms. For the arm {1, 0} the tip lies 7.2 right of the middle and both barbs end 4.5
        // right of it, one 2.1 below and one 2.1 above.
        d->AddLine(tip, ImVec2(back.x - u[1] * 2.1f, back.y + u[0] * 2.1f), c, 1.2f);
        d->AddLine(tip, ImVec2(back.x + u[1] * 2.1f, back.y - u[0] * 2.1f), c, 1.2f);
    }
}

void dashed_rect_icon(ImDrawList* d, PointF o, ImU32 c) {
    // The first corner is repeated at the end so that side s can run from corner s to s + 1
    // without wrapping.
    const float corners[5][2] = {{3.6f, 3.0f}, {22.8f, 3.0f}, {22.8f, 15.0f}, {3.6f, 15.0f}, {3.6f, 3.0f}};
    for (int s = 0; s < 4; ++s) {
        const float x0 = corners[s][0], y0 = corners[s][1];
        const float dx = corners[s + 1][0] - x0, dy = corners[s + 1][1] - y0;
        const float len = std::hypot(dx, dy);
        // The pattern starts afresh at each corner. On the 19.2 long top side dashes begin at 0,
        // 4.2, 8.4, 12.6 and 16.8, and the last one ends at 18.9.
        for (float from = 0; from < len; from += 4.2f) {  // every other 2.1 step
            const float to = std::min(from + 2.1f, len);
            d->AddLine(at(o, x0 + dx * from / len, y0 + dy * from / len), at(o, x0 + dx * to / len, y0 + dy * to / len),
                       c, 1.2f);
        }
    }
}

void arrow_icon(ImDrawList* d, PointF o, ImU32 c) {
    const float tx = 21.6f, ty = 4.2f, sx = 3.6f, sy = 14.4f;
    const float len = std::hypot(tx - sx, ty - sy);
    const float ux = (tx - sx) / len, uy = (ty - sy) / len;
    // The shaft stops 3.6 short of the tip, inside the 6.6 long head, so that its blunt end does
    // not show beside the point.
    d->AddLine(at(o, sx, sy), at(o, tx - ux * 3.6f, ty - uy * 3.6f), c, 1.92f);
    const float bx = tx - ux * 6.6f, by = ty - uy * 6.6f;
    d->AddTriangleFilled(at(o, tx, ty), at(o, bx - uy * 3.3f, by + ux * 3.3f), at(o, bx + uy * 3.3f, by - ux * 3.3f), c);
}

void line_icon(ImDrawList* d, PointF o, ImU32 c) {
    ImVec2 p[21];
    // Twenty steps of pi / 8 make one and a quarter waves, running from x 3.6 to 22.8 and swinging
    // 4.8 to either side of y 9.
    for (int k = 0; k <= 20; ++k)
        p[k] = at(o, 0.6f * (6.0f + 1.6f * k), 0.6f * (15.0f + 8.0f * std::sin(k * std::numbers::pi_v<float> / 8)));
    // A polyline has a single width, so the segments are drawn one by one to let the stroke taper
    // from 2.56 down to 1.04.
    for (int i = 0; i < 20; ++i) d->AddLine(p[i], p[i + 1], c, 0.8f * (3.2f - i / 10.0f));
}

void star_icon(ImDrawList* d, PointF o, ImU32 c) {
    ImVec2 p[10];
    for (int i = 0; i < 10; ++i) {
        // Outer and inner points alternate every 36 degrees, starting at -90, which is straight up
        // because y grows downwards.
        const float r = i % 2 == 0 ? 8.4f : 3.6f;
        const float a = -std::numbers::pi_v<float> / 2 + i * std::numbers::pi_v<float> / 5;
        p[i] = at(o, kIconW / 2 + r * std::cos(a), kIconH / 2 + r * std::sin(a));
    }
    d->AddPolyline(p, 10, c, ImDrawFlags_Closed, 1.44f);
}

void gradient_icon(ImDrawList* d, PointF o, Rgba colour, ImU32 c) {
    for (int i = 0; i < 16; ++i) {
        // The colour faded by its strip's share: straight channels, scaled alpha.
        Rgba faded = colour;
        // The share runs from 0.15 in the first strip to 1 in the last, so an opaque colour goes
        // from alpha 38 to 255 and a translucent one stays below its own alpha.
        faded[3] = round_to_byte(colour[3] * (0.15f + 0.85f * i / 15.0f));
        // Strips are 1.56 wide on a step of 1.2, so neighbours overlap by 0.36 and leave no gap.
        d->AddRectFilled(at(o, 3.6f + 1.2f * i, 3.0f), at(o, 5.16f + 1.2f * i, 15.0f), im(faded));
    }
    d->AddRect(at(o, 3.6f, 3.0f), at(o, 22.8f, 15.0f), c, 0.0f, 0, 0.8f);
}

void text_icon(ImDrawList* d, PointF o, ImU32 c) {
    ImFont* font = ImGui::GetFont();
    const float size = 13.2f;
    const ImVec2 ts = font->CalcTextSizeA(size, 1e9f, 0.0f, "Aa");
    d->AddText(font, size, at(o, (kIconW - ts.x) / 2, (kIconH - ts.y) / 2), c, "Aa");
}

void eraser_icon(ImDrawList* d, PointF o, ImU32 c) {
    polyline(d, o, {{4.2f, 13.2f}, {10.2f, 4.2f}, {22.2f, 4.2f}, {16.2f, 13.2f}}, c, 1.44f, true);
    d->AddLine(at(o, 12.0f, 13.2f), at(o, 18.0f, 4.2f), c, 1.2f);
    d->AddLine(at(o, 3.0f, 15.6f), at(o, 23.4f, 15.6f), c, 0.96f);
}

// The limits live in the root window's storage, stamped with the frame that wrote them,
// so that a value of an earlier frame reads as missing.
ImGuiStorage* limit_storage() {
    // The read variant does not mark the window as written to, so a mere lookup cannot bring up
    // the toolkit's fallback window.
    ImGuiWindow* w = ImGui::GetCurrentWindowRead();
    // Child windows have storage of their own; going through the root lets a limit set in one
    // child be read in another.
    return w ? &w->RootWindow->StateStorage : nullptr;
}

void store_limit(const char* key, float value) {
    if (ImGuiStorage* s = limit_storage()) {
        s->SetFloat(ImHashStr(key), value);
        // The stamp lives at the value's hash plus one, and read_limit must use the same offset.
        s->SetInt(ImHashStr(key) + 1, ImGui::GetFrameCount());
    }
}

float read_limit(const char* key) {
    ImGuiStorage* s = limit_storage();
    // The default of -1 matches no frame count, so a key that was never written also reads as
    // missing. The 500 repeats the default of RadiusLimits.
    if (!s || s->GetInt(ImHashStr(key) + 1, -1) != ImGui::GetFrameCount()) return 500.0f;
    return s->GetFloat(ImHashStr(key), 500.0f);
}

}  // namespace

void heading_text(const char* text) {
    ImFont* heading = styled_font(*ImGui::GetIO().Fonts, true, false, false);
    // Something is pushed even when there is no heading face, which keeps the PopFont below
    // balanced.
    ImGui::PushFont(heading ? heading : ImGui::GetFont());
    ImGui::TextUnformatted(text);
    ImGui::PopFont();
}

float alpha_to_percent(uint8_t alpha) { return static_cast<float>(alpha) / 2.55f; }

uint8_t percent_to_alpha(float percent) { return round_to_byte(percent * 2.55f); }

bool opacity_slider(Rgba& colour) {
    float v = alpha_to_percent(colour[3]);
    // The suffix is text, not a format: its "%" must stay a percent sign. Built again only
    // when the language gives another suffix.
    static std::string suffix, format;
    // For the text "% opaca" the format becomes "%.0f%% opaca". The test for an empty format
    // forces the first build even when the suffix itself is empty.
    if (const std::string_view now = tr("% opaca"); format.empty() || now != suffix) {
        suffix = now;
        format = "%.0f";
        for (char ch : now) {
            format += ch;
            if (ch == '%') format += '%';
        }
    }
    // The colour's address is the id, which keeps several sliders in one window apart; the colour
    // must therefore stay at the same address for the length of a drag.
    ImGui::PushID(&colour);
    const bool changed = ImGui::SliderFloat("##opacity", &v, 0.0f, 100.0f, format.c_str());
    ImGui::PopID();
    // Written back only on a change, because the conversion can lose a step: alpha 128 is 50.2
    // percent but is shown as 50.
    if (changed) colour[3] = percent_to_alpha(v);
    return changed;
}

Rgba dial_cell_colour(Rgba c1, Rgba c2, float angle, float mid_percent, int row, int col) {
    const float th = angle * 0.017453292f;
    const float s = std::sin(th), c = std::cos(th);
    // The offset of the cell's middle from the dial's centre: column 0 gives -24, column 6 gives 0
    // and column 12 gives 24.
    const float dx = (static_cast<float>(col) + 0.5f) * 4.0f - 26.0f;
    const float dy = (static_cast<float>(row) + 0.5f) * 4.0f - 26.0f;
    // The square's extent along the gradient's direction, 52 at 0 degrees and about 73.5 at 45, so
    // that the blend reaches from corner to corner at slanted angles.
    const float L = std::max(0.001f, kDialSize * (std::fabs(s) + std::fabs(c)));
    // At 0 degrees the blend runs downwards: row 0 gives -24 / 52 + 0.5 = 0.04 and row 12 gives
    // 0.96. At 90 degrees it runs from right to left.
    const float t = clamp01((dy * c - dx * s) / L + 0.5f);
    const float u = gradient_blend_position(t, mid_percent);
    Rgba out;
    // Alpha is blended like the colour channels, each on its stored byte value.
    for (int ch = 0; ch < 4; ++ch)
        out[ch] = round_to_byte(static_cast<float>(c1[ch]) + (static_cast<float>(c2[ch]) - c1[ch]) * u);
    return out;
}

std::optional<float> dial_angle_at(PointF offset, bool shift) {
    // So near the centre a tiny movement would swing the angle widely, so the caller gets nothing
    // and keeps the angle it has.
    if (std::hypot(offset.x, offset.y) <= 3.0f) return std::nullopt;
    // Below the centre is 0, left is 90, above is 180 and right is 270, the same direction in
    // which dial_cell_colour blends from c1 to c2.
    float a = std::atan2(-offset.x, offset.y) * 57.29577951f;
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    a = shift ? std::round(a / 15.0f) * 15.0f : std::round(a);
    // Rounding can reach 360 again, as 359.7 does, or 353 with Shift; the remainder turns that
    // into 0.
    return std::fmod(a, 360.0f);
}

void gradient_direction_dial(Rgba c1, Rgba c2, float& angle, float mid_percent) {
    const ImVec2 pos = ImGui::GetCursorScreenPos();
    ImGui::InvisibleButton("##direction_dial", ImVec2(kDialSize, kDialSize));
    ImDrawList* d = ImGui::GetWindowDrawList();
    // Every colour through the style's alpha: the dial is drawn faded while disabled.
    const auto faded = [](ImU32 c) { return ImGui::GetColorU32(c); };
    const ImVec2 end(pos.x + kDialSize, pos.y + kDialSize);
    d->AddRectFilled(pos, end, faded(IM_COL32(70, 70, 70, 255)));
    for (int i = 0; i < 13; ++i)
        for (int j = 0; j < 13; ++j) {
            const ImVec2 a(pos.x + j * 4.0f, pos.y + i * 4.0f);
            // Cells are 4.5 wide on a step of 4, so the overlap hides the grey ground at the
            // seams.
            d->AddRectFilled(a, ImVec2(a.x + 4.5f, a.y + 4.5f),
                             faded(im(dial_cell_colour(c1, c2, angle, mid_percent, i, j))));
        }
    d->AddRect(pos, end, faded(IM_COL32(150, 150, 150, 255)), 0.0f, 0, 1.0f);

    const float th = angle * 0.017453292f;
    const float s = std::sin(th), c = std::cos(th);
    const ImVec2 centre(pos.x + kDialSize / 2, pos.y + kDialSize / 2);
    // The tip lies towards (-s, c), the direction dial_angle_at measures, so the arrow follows the
    // pointer; at 0 degrees it points down.
    const ImVec2 tail(centre.x + 15 * s, centre.y - 15 * c), tip(centre.x - 15 * s, centre.y + 15 * c);
    const ImVec2 base(tip.x + 8 * s, tip.y - 8 * c);
    const ImVec2 head[3] = {tip, ImVec2(base.x + 5 * c, base.y + 5 * s), ImVec2(base.x - 5 * c, base.y - 5 * s)};
    // The wide black pass comes first and the narrow white one on top, which leaves a dark outline
    // that keeps the arrow readable on light and dark blends.
    for (const auto& [colour, width] : {std::pair{IM_COL32(0, 0, 0, 255), 3.5f}, std::pair{IM_COL32_WHITE, 1.5f}}) {
        d->AddLine(tail, tip, faded(colour), width);
        d->AddPolyline(head, 3, faded(colour), ImDrawFlags_Closed, width);
    }

    // The item stays active while the button is held, so a drag goes on outside the square.
    if (ImGui::IsItemActive() || ImGui::IsItemClicked(ImGuiMouseButton_Left)) {
        const ImVec2 p = ImGui::GetIO().MousePos;
        if (auto a = dial_angle_at(PointF{p.x - centre.x, p.y - centre.y}, ImGui::GetIO().KeyShift); a && *a != angle)
            angle = *a;
    }
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", tr("Direção: arraste para girar. Shift = de 15 em 15 graus.").data());
}

void paint_tool_icon(ImDrawList* d, PointF o, Rgba colour, Tool tool) {
    const ImU32 c = im(colour);
    switch (tool) {
        case Tool::Move: move_icon(d, o, c); break;
        case Tool::Select: dashed_rect_icon(d, o, c); break;
        case Tool::Arrow: arrow_icon(d, o, c); break;
        case Tool::Rectangle: d->AddRect(at(o, 3.6f, 3.0f), at(o, 22.8f, 15.0f), c, 1.0f, 0, 1.44f); break;
        case Tool::Circle: d->AddCircle(at(o, kIconW / 2, kIconH / 2), 6.6f, c, 0, 1.44f); break;
        case Tool::Line:
            d->AddLine(at(o, 4.2f, 14.4f), at(o, 22.2f, 3.6f), c, 1.76f);
            d->AddCircleFilled(at(o, 4.2f, 14.4f), 1.56f, c);
            d->AddCircleFilled(at(o, 22.2f, 3.6f), 1.56f, c);
            break;
        case Tool::Pen: line_icon(d, o, c); break;
        case Tool::Polygon: star_icon(d, o, c); break;
        // Needs the unpacked colour as well, since the strips scale its alpha while the frame uses
        // the packed one.
        case Tool::Gradient: gradient_icon(d, o, colour, c); break;
        case Tool::Text: text_icon(d, o, c); break;
        case Tool::Eyedropper: break;  // drawn by the colour controls' own eyedropper icon
        case Tool::Eraser: eraser_icon(d, o, c); break;
    }
}

RadiusLimits radius_limits(const ShapeObject& object) {
    RadiusLimits out;
    if (object.tool == Tool::Text) {
        const auto [w, h] = text_box_size(object);
        // Half the shorter side is the largest radius at which two corners still fit: a box of 100
        // by 40 gives 20. The floor of 1 keeps the range usable for an empty box.
        out.text = std::max(1.0f, std::min(w, h) / 2);
    } else if (object.tool == Tool::Rectangle) {
        float dx = object.b.x - object.a.x, dy = object.b.y - object.a.y;
        // A square style takes its side from the longer extent, so the limit must too: a drag of
        // 30 by -80 counts as 80 by -80 and gives 40, not 15.
        if (object.style.square) {
            const float side = std::max(std::fabs(dx), std::fabs(dy));
            dx = std::copysign(side, dx);
            dy = std::copysign(side, dy);
        }
        out.rect = std::max(1.0f, std::min(std::fabs(dx), std::fabs(dy)) / 2);
    }
    return out;
}

void set_radius_limits(const ShapeObject& object) {
    const RadiusLimits l = radius_limits(object);
    // Both are stored each time; the one that does not apply to the object is 500 and replaces a
    // value set earlier in the frame.
    store_limit("rect", l.rect);
    store_limit("text", l.text);
}

void reset_radius_limits() {
    const RadiusLimits none;
    store_limit("rect", none.rect);
    store_limit("text", none.text);
}

float radius_limit_rect() { return read_limit("rect"); }
float radius_limit_text() { return read_limit("text"); }

bool icon_choice_button(bool selected, uint8_t glyph, std::string_view hint, bool night_theme) {
    const ImVec2 pos = ImGui::GetCursorScreenPos();
    // The glyph is the id, so within one id scope each glyph can appear once; 3 draws the same
    // shape as 0 under an id of its own.
    ImGui::PushID(glyph);
    const bool clicked = ImGui::InvisibleButton("##icon_choice", ImVec2(30, 30));
    ImGui::PopID();
    const UiPalette p = palette(night_theme);
    ThemeColour fill = p.inactive_fill, stroke = p.text;
    // Selection wins over the pointer's state, and pressed is tested before hovered because a
    // pressed button is usually hovered too.
    if (selected) {
        fill = p.selection_fill;
        stroke = p.selection_stroke;
    } else if (ImGui::IsItemActive()) {
        fill = p.active_fill;
    } else if (ImGui::IsItemHovered()) {
        fill = p.hovered_fill;
    }
    ImDrawList* d = ImGui::GetWindowDrawList();
    d->AddRectFilled(pos, ImVec2(pos.x + 30, pos.y + 30), im(fill), 4.0f);
    const ImU32 c = im(stroke);
    const float cx = pos.x + 15, cy = pos.y + 15;
    switch (glyph) {
        case 0:
        case 3: d->AddRect(ImVec2(cx - 8, cy - 5.6f), ImVec2(cx + 8, cy + 5.6f), c, 0.0f, 0, 1.5f); break;
        case 1: d->AddCircle(ImVec2(cx, cy), 8.0f, c, 0, 1.5f); break;
        case 2: {
            ImVec2 path[26];
            // Steps of 15 degrees, with point 24 falling on point 0 again to close the loop before
            // the tail.
            for (int i = 0; i <= 24; ++i) {
                const float phi = static_cast<float>(i) * 15.0f * 0.017453292f;
                // The sin(2 * phi) term skews the ellipse: at 45 degrees x lies 6.3 right of the
                // middle, at 135 only 5.0 left of it. The loop sits 2 higher than the button's
                // centre, leaving room for the tail.
                path[i] = ImVec2(cx + 8 * std::cos(phi) * (1 + 0.12f * std::sin(2 * phi)), cy - 2 + 5.12f * std::sin(phi));
            }
            path[25] = ImVec2(cx - 2, pos.y + 23 + 2);  // the tail, below the glyph box
            d->AddPolyline(path, 26, c, ImDrawFlags_None, 1.5f);
            break;
        }
        case 4:
        case 5: {
            const char* text = glyph == 4 ? "+" : "\xE2\x88\x92";
            ImFont* font = ImGui::GetFont();
            const ImVec2 ts = font->CalcTextSizeA(20.0f, 1e9f, 0.0f, text);
            d->AddText(font, 20.0f, ImVec2(cx - ts.x / 2, cy - ts.y / 2), c, text);
            break;
        }
        default: break;
    }
    // The precision limits the read to the view's length, since a string_view need not end in a
    // zero, and a "%" in the hint stays plain text.
    if (!hint.empty() && ImGui::IsItemHovered()) ImGui::SetTooltip("%.*s", static_cast<int>(hint.size()), hint.data());
    return clicked;
}

}  // namespace bw
