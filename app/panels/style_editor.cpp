/*
 * Edits one Style in place with ImGui controls chosen by the tool kind. `style_editor` first
 * raises values below their floors, then draws either the text rows or the colour, width and
 * kind-specific rows inside one ID scope. The row helpers write straight into the field they are
 * given and report a change; the reports are joined with `|=`, which, unlike `||`, still runs its
 * right-hand side, so a change in one row does not keep the next from being drawn. No state is
 * held here between frames: the Style is all there is.
 */
#include "app/panels/style_editor.h"

#include <algorithm>
#include <cmath>

#include "app/settings/fonts.h"
#include "app/widgets/font_picker.h"
#include "app/widgets/option_widgets.h"
#include "app/settings/ui_text.h"
#include "app/widgets/colour_widgets.h"
#include "imgui.h"

namespace bw {
namespace {

constexpr float kAlignButtonWidth = 30.0f, kAlignButtonHeight = 24.0f;
// Continuous sliders: the value box rounds what it shows, never the value.
constexpr ImGuiSliderFlags kContinuous = ImGuiSliderFlags_NoRoundToFormat;

ImU32 colour_of(ImGuiCol c) { return ImGui::GetColorU32(c); }

// Refers to the item submitted last, so it must directly follow its control. The "%s" keeps a
// percent sign in the text from being read as a format.
void tooltip(const char* text) {
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", text);
}

// Lowers the text to the baseline of framed controls and ends with SameLine, so the control
// submitted next lands beside it.
void row_label(const char* text) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(text);
    ImGui::SameLine();
}

// Dragging can store 12.34 while the box shows 12.3.
bool slider(const char* label, float& value, float min, float max, ImGuiSliderFlags flags = 0) {
    return ImGui::SliderFloat(label, &value, min, max, "%.1f", flags | kContinuous);
}

// A slider of a colour's alpha in percent, 0..100.
bool alpha_percent_slider(const char* label, Rgba& colour) {
    // Alpha 128 gives 50.2 and shows as 50. The byte is written back only when the slider reports
    // a change, so merely showing the row cannot alter it.
    float v = static_cast<float>(colour[3]) / 255.0f * 100.0f;
    if (!ImGui::SliderFloat(label, &v, 0.0f, 100.0f, "%.0f", kContinuous)) return false;
    colour[3] = opacity_percent_to_alpha(v);
    return true;
}

// A button standing for an on/off state, lit while on.
bool toggle_button(const char* text, bool& on, ImFont* font, bool underline, const char* hint) {
    // `on` is flipped only at the very end, after the matching PopStyleColor; flipping it earlier
    // would unbalance ImGui's colour stack.
    if (on) {
        ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_TextSelectedBg));
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_NavHighlight));
    }
    if (font) ImGui::PushFont(font);
    const bool clicked = ImGui::Button(text);
    if (font) ImGui::PopFont();
    if (underline) {
        const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
        const float y = std::round(max.y - ImGui::GetStyle().FramePadding.y) - 0.5f;
        // Skips the frame padding and the one space on either side of the letter, so the line runs
        // under the letter alone. This relies on labels written like " S ".
        const float inset = ImGui::GetStyle().FramePadding.x + ImGui::CalcTextSize(" ").x;
        ImGui::GetWindowDrawList()->AddLine(ImVec2(min.x + inset, y), ImVec2(max.x - inset, y),
                                            ImGui::GetColorU32(ImGuiCol_Text), 1.0f);
    }
    if (on) ImGui::PopStyleColor(2);
    tooltip(hint);
    if (clicked) on = !on;
    return clicked;
}

// A row of selectable buttons, each lit when its value is the current one; a click that
// picks another value is a change. `wrap` continues on the next line when the row is full.
template <typename T, size_t N>
bool selectable_row(const char* label, T& value, const std::pair<const char*, T> (&choices)[N], bool wrap) {
    bool changed = false;
    if (label) row_label(tr_c(label));
    const ImGuiStyle& style = ImGui::GetStyle();
    for (size_t i = 0; i < N; ++i) {
        const char* text = tr_c(choices[i].first);
        const float w = ImGui::CalcTextSize(text).x + style.FramePadding.x * 2;
        if (i > 0) {
            // Right edge this button would reach beside the previous one, whose rectangle is still
            // ImGui's last item. With the previous edge at 150, spacing 8 and w 60 that is 218; if
            // the content ends at 210, SameLine is left out and the button starts a new line.
            const float right = ImGui::GetItemRectMax().x + style.ItemSpacing.x + w;
            if (!wrap || right <= ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x) ImGui::SameLine();
        }
        // Selectable also returns true for a click on the lit choice; the second test keeps that
        // from counting as a change.
        if (ImGui::Selectable(text, value == choices[i].second, 0, ImVec2(w, 0)) && value != choices[i].second) {
            value = choices[i].second;
            changed = true;
        }
    }
    return changed;
}

// The radio button form of the row above: the label is always shown and the choices stay on one
// line.
template <typename T, size_t N>
bool radio_row(const char* label, T& value, const std::pair<const char*, T> (&choices)[N]) {
    bool changed = false;
    row_label(tr_c(label));
    for (size_t i = 0; i < N; ++i) {
        if (i > 0) ImGui::SameLine();
        if (ImGui::RadioButton(tr_c(choices[i].first), value == choices[i].second)) {
            value = choices[i].second;
            changed = true;
        }
    }
    return changed;
}

// The four lines of an alignment button's icon inside `min`..`max`.
void alignment_icon(ImDrawList* draw, ImVec2 min, ImVec2 max, TextAlign align, ImU32 colour) {
    // Line lengths as fractions of the icon's width. A 30 × 24 button leaves 16 × 12 inside the
    // insets, so the lines sit at 0, 4, 8 and 12 below the top. The second ragged line is 9.6 long
    // and starts 3.2 in when centred, 6.4 in when right-aligned.
    static constexpr float kRagged[4] = {1.0f, 0.6f, 0.85f, 0.5f};
    static constexpr float kJustified[4] = {1.0f, 1.0f, 1.0f, 0.55f};
    const float x0 = min.x + 7, x1 = max.x - 7, top = min.y + 6, bottom = max.y - 6;
    const float w = x1 - x0, h = bottom - top;
    for (int k = 0; k < 4; ++k) {
        const float len = w * (align == TextAlign::Justify ? kJustified[k] : kRagged[k]);
        const float y = top + static_cast<float>(k) * h / 3;
        float a = x0;
        if (align == TextAlign::Center) a = x0 + (w - len) / 2;
        if (align == TextAlign::Right) a = x1 - len;
        draw->AddLine(ImVec2(a, y), ImVec2(a + len, y), colour, 1.6f);
    }
}

bool text_style(Style& s) {
    bool changed = colour_row(tr_c("Cor do texto"), s.stroke);
    row_label(tr_c("Opacidade do texto"));
    changed |= opacity_slider(s.stroke);
    changed |= font_combo(s.font);
    changed |= text_emphasis_toggles(s);
    // Logarithmic, because the range is wide: sizes 6 to 60 get about 40% of the travel, where a
    // linear slider would give them under 3%.
    changed |= slider("Tamanho", s.font_size, 6.0f, 2000.0f, ImGuiSliderFlags_Logarithmic);
    changed |= alignment_buttons(s.align);
    // Only a solid fill counts as a background. A hatched one shows as unticked and stays stored
    // until the box is ticked, which makes it solid.
    bool background = s.fill == FillKind::Solid;
    if (ImGui::Checkbox(tr_c("Fundo atrás do texto"), &background)) {
        s.fill = background ? FillKind::Solid : FillKind::None;
        changed = true;
    }
    if (!background) return changed;
    // An automatic radius stays automatic until the slider is moved.
    float radius = shown_background_radius(s);
    // Stretches the range so that a stored radius above the text limit still fits, up to 500: with
    // a limit of 40, a radius of 120 gives a slider to 120 and one of 800 a slider to 500.
    const float limit = std::max(radius_limit_text(), std::min(radius, 500.0f));
    if (slider("Raio", radius, 0.0f, limit)) {
        s.bg_radius = radius;
        changed = true;
    }
    tooltip(tr_c("Raio dos cantos do fundo, em pixels (0 = cantos retos)."));
    changed |= colour_row(tr_c("Cor do fundo"), s.fill_color);
    changed |= alpha_percent_slider("Opacidade do fundo %", s.fill_color);
    return changed;
}

// The kind is written before the other rows are chosen, so picking "Nenhum" hides them, and
// picking "Hachurado" adds the hatch sliders, in the same frame.
bool fill_section(Style& s) {
    bool changed = fill_kind_choice(s.fill);
    if (s.fill == FillKind::None) return changed;
    // By ImGui's convention the text after ## belongs to the ID and is not displayed. The
    // temporary string lives until the call returns, so its c_str() stays valid throughout.
    changed |= colour_row((std::string(tr("Preenchimento")) + "##fill_colour").c_str(), s.fill_color);
    changed |= alpha_percent_slider("Opacidade %", s.fill_color);
    if (s.fill == FillKind::Hatch) {
        changed |= slider("Espessura do traço", s.hatch_width, 1.0f, 20.0f);
        changed |= slider("Espaço entre linhas", s.hatch_gap, 2.0f, 80.0f);
    }
    return changed;
}

}  // namespace

// fmax returns the other operand when one is NaN, so a NaN width becomes 1; std::max(s.width,
// 1.0f) would keep the NaN. Only floors are applied, no upper limits. `bg_radius` must stay out of
// this, because a negative value there means automatic.
void make_style_safe(Style& s) {
    s.width = std::fmax(s.width, 1.0f);
    s.shaft = std::fmax(s.shaft, 1.0f);
    s.hatch_width = std::fmax(s.hatch_width, 0.5f);
    s.hatch_gap = std::fmax(s.hatch_gap, 2.0f);
    s.radius = std::fmax(s.radius, 0.0f);
}

float shown_background_radius(const Style& s) {
    // An automatic radius is 10 at font size 40, and 3 at size 8, where a quarter would be only 2.
    // A NaN `bg_radius` fails the comparison and so counts as automatic too.
    return s.bg_radius >= 0 ? s.bg_radius : std::fmax(s.font_size * 0.25f, 3.0f);
}

uint8_t opacity_percent_to_alpha(float percent) {
    // 50% gives 127.5 and so 128; 120% gives 306, held to 255. Clamping has to come before the
    // cast, since converting an out-of-range floating value to uint8_t is undefined, and NaN needs
    // its own test because clamp lets it through.
    const double v = std::round(static_cast<double>(percent) / 100.0 * 255.0);
    return static_cast<uint8_t>(std::clamp(std::isnan(v) ? 0.0 : v, 0.0, 255.0));
}

bool text_emphasis_toggles(Style& s) {
    const ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    bool changed = toggle_button(" N ", s.bold, styled_font(atlas, false, true, false), false, tr_c("Negrito"));
    ImGui::SameLine();
    changed |= toggle_button(" I ", s.italic, styled_font(atlas, false, false, true), false, tr_c("Itálico"));
    ImGui::SameLine();
    // With no font passed the current one stays in use, and the button paints the underline
    // itself.
    changed |= toggle_button(" S ", s.underline, nullptr, true, tr_c("Sublinhado"));
    return changed;
}

bool alignment_buttons(TextAlign& align) {
    static constexpr std::pair<TextAlign, const char*> kButtons[] = {
        {TextAlign::Left, "Esquerdo"},
        {TextAlign::Center, "Centralizado"},
        {TextAlign::Right, "Direito"},
        {TextAlign::Justify, "Justificado"},
    };
    const ImGuiStyle& style = ImGui::GetStyle();
    bool changed = false;
    for (size_t i = 0; i < std::size(kButtons); ++i) {
        const auto [value, hint] = kButtons[i];
        if (i > 0) ImGui::SameLine();
        // The four buttons share the name "##align"; the pushed index is what gives them separate
        // IDs.
        ImGui::PushID(static_cast<int>(i));
        // Supplies only the layout and the click. The background, border and icon are painted over
        // its rectangle below, in that order, so the icon ends up on top.
        const bool clicked = ImGui::InvisibleButton("##align", ImVec2(kAlignButtonWidth, kAlignButtonHeight));
        ImGui::PopID();
        // Read before the click is applied, so a newly chosen button lights up from the next
        // frame.
        const bool current = align == value;
        const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
        ImDrawList* draw = ImGui::GetWindowDrawList();
        const ImGuiCol fill = ImGui::IsItemActive() ? ImGuiCol_ButtonActive
                              : ImGui::IsItemHovered() ? ImGuiCol_ButtonHovered
                                                       : ImGuiCol_Button;
        draw->AddRectFilled(min, max, colour_of(current ? ImGuiCol_TextSelectedBg : fill), style.FrameRounding);
        if (style.FrameBorderSize > 0)
            draw->AddRect(min, max, colour_of(ImGuiCol_Border), style.FrameRounding, 0, style.FrameBorderSize);
        alignment_icon(draw, min, max, value, colour_of(current ? ImGuiCol_NavHighlight : ImGuiCol_Text));
        tooltip(tr_c(hint));
        if (clicked && !current) {
            align = value;
            changed = true;
        }
    }
    return changed;
}

bool arrow_head_choice(ArrowKind& kind) {
    static constexpr std::pair<const char*, ArrowKind> kChoices[] = {
        {"Linha", ArrowKind::Open}, {"Cheia", ArrowKind::Solid}, {"Vazada", ArrowKind::Hollow}};
    return radio_row("Tipo", kind, kChoices);
}

// Without wrapping: the three choices stay beside the label.
bool line_end_choice(LineEnd& end) {
    static constexpr std::pair<const char*, LineEnd> kChoices[] = {
        {"Redondas", LineEnd::Round}, {"Quadradas", LineEnd::Square}, {"Pontudas", LineEnd::Point}};
    return selectable_row("Pontas", end, kChoices, false);
}

// Has no label and wraps, so the four names continue on a second line in a narrow panel.
bool polygon_kind_choice(PolyKind& kind) {
    static constexpr std::pair<const char*, PolyKind> kChoices[] = {{"Estrela", PolyKind::Star},
                                                                    {"Triângulo", PolyKind::Triangle},
                                                                    {"Pentágono", PolyKind::Pentagon},
                                                                    {"Hexágono", PolyKind::Hexagon}};
    return selectable_row(nullptr, kind, kChoices, true);
}

bool fill_kind_choice(FillKind& fill) {
    static constexpr std::pair<const char*, FillKind> kChoices[] = {
        {"Nenhum", FillKind::None}, {"Sólido", FillKind::Solid}, {"Hachurado", FillKind::Hatch}};
    return radio_row("Preenchimento", fill, kChoices);
}

bool style_editor(Tool kind, Style& s) {
    // Raising a value here does not make the function return true; only the controls do. A caller
    // that saves on true will not see this adjustment by itself.
    make_style_safe(s);
    ImGui::PushID("style_editor");
    bool changed = false;
    if (kind == Tool::Text) {
        changed = text_style(s);
        // Each way out has to pop the ID pushed above, including this early one.
        ImGui::PopID();
        return changed;
    }
    changed |= colour_row(tr_c("Cor"), s.stroke);
    // Taken before the arrow kind row runs, so the label follows a new kind one frame later,
    // whereas the body width slider below tests the kind after that row and appears at once.
    const bool hollow_arrow = kind == Tool::Arrow && s.arrow_kind == ArrowKind::Hollow;
    const std::string width_label(tr(hollow_arrow ? "Espessura da borda" : "Espessura"));
    // ImGui derives the ID only from ### onwards, so the changing label does not disturb it.
    changed |= slider((width_label + "###width").c_str(), s.width, 1.0f, 100.0f);  // one slider under both names
    switch (kind) {
        case Tool::Arrow:
            changed |= arrow_head_choice(s.arrow_kind);
            if (s.arrow_kind == ArrowKind::Hollow) changed |= slider("Largura do corpo", s.shaft, 4.0f, 500.0f);
            changed |= ImGui::Checkbox(tr_c("Duas pontas"), &s.two_heads);
            break;
        case Tool::Rectangle:
            changed |= ImGui::Checkbox(tr_c("Quadrado"), &s.square);
            changed |= slider("Raio dos cantos", s.radius, 0.0f, radius_limit_rect());
            changed |= fill_section(s);
            break;
        case Tool::Circle: changed |= fill_section(s); break;
        case Tool::Line: changed |= line_end_choice(s.line_end); break;
        case Tool::Polygon:
            changed |= polygon_kind_choice(s.poly);
            changed |= fill_section(s);
            break;
        // Other kinds get just the colour and width rows.
        default: break;
    }
    ImGui::PopID();
    return changed;
}

}  // namespace bw
