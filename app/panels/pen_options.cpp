/*
 * Draws the pen's settings and writes them directly into the `PenCfg` it is given. The kind row
 * comes first because a click there goes through `choose_pen_kind`, which replaces the size and
 * alpha that the rows below then show in the same frame. The hint and the label of the speed
 * checkbox follow from the kind.
 */
#include <algorithm>
#include <cmath>

#include "app/widgets/option_widgets.h"
#include "app/panels/tool_options.h"
#include "app/panels/weak_text.h"
#include "app/settings/ui_text.h"
#include "app/widgets/colour_widgets.h"
#include "imgui.h"

namespace bw {
namespace {

// `size` and `alpha` are starting values, loaded when the kind changes; the user can alter them
// afterwards.
struct PenPreset {
    PenKind kind;
    const char* name;
    float size;
    uint8_t alpha;
};

constexpr PenPreset kPresets[] = {
    {PenKind::Pen, "Caneta", 8.0f, 255},
    {PenKind::Marker, "Marcador", 28.0f, 120},
    {PenKind::Pencil, "Lápis", 3.0f, 255},
};

void pen_kind_row(PenCfg& pen) {
    bool first = true;
    for (const PenPreset& p : kPresets) {
        if (!first) ImGui::SameLine();
        first = false;
        const char* label = tr_c(p.name);
        // The explicit size keeps each entry as wide as its text; by default a `Selectable` fills
        // the row and leaves no room for the next one.
        if (ImGui::Selectable(label, pen.kind == p.kind, 0, ImGui::CalcTextSize(label))) choose_pen_kind(pen, p.kind);
    }
}

}  // namespace

void choose_pen_kind(PenCfg& pen, PenKind kind) {
    // Choosing the current kind again keeps the user's own size and alpha. A real change forgets
    // them: a Pen of size 12 switched to Marker gets 28 and alpha 120, and switched back gets 8,
    // not 12. The colour channels and `vary` stay as they were.
    if (pen.kind == kind) return;
    for (const PenPreset& p : kPresets)
        if (p.kind == kind) {
            pen.kind = kind;
            pen.size = p.size;
            pen.color[3] = p.alpha;
        }
}

std::string_view pen_kind_hint(PenKind kind) {
    switch (kind) {
        case PenKind::Marker: return "Larga e translúcida, sempre da mesma largura.";
        case PenKind::Pencil: return "Fina e com textura. Fica mais clara onde a mão é rápida.";
        case PenKind::Pen: break;
    }
    return "Ponta redonda. Fica mais fina onde a mão é rápida.";
}

std::string_view pen_vary_label(PenKind kind) {
    switch (kind) {
        case PenKind::Marker: return {};
        case PenKind::Pencil: return "Intensidade varia com a velocidade e a pressão";
        case PenKind::Pen: break;
    }
    return "Espessura varia com a velocidade e a pressão";
}

void pen_options(PenCfg& pen) {
    pen_kind_row(pen);
    weak_text_wrapped(tr(pen_kind_hint(pen.kind)));

    ImGui::Dummy(ImVec2(0, 4));
    colour_row("Cor", pen.color);
    opacity_slider(pen.color);

    ImGui::Dummy(ImVec2(0, 4));
    // A size stored out of range (an edited preferences file) shows, and stays, in range.
    pen.size = std::isfinite(pen.size) ? std::clamp(pen.size, kPenSizeMin, kPenSizeMax) : 8.0f;
    ImGui::SliderFloat("Tamanho", &pen.size, kPenSizeMin, kPenSizeMax, "%.0f",
                       ImGuiSliderFlags_Logarithmic | ImGuiSliderFlags_AlwaysClamp);

    // The Marker has an empty label, so its checkbox is left out and `vary` keeps its value.
    // `label.data()` is used as a C string, so `pen_vary_label` must go on returning views of
    // whole literals.
    if (const std::string_view label = pen_vary_label(pen.kind); !label.empty()) {
        ImGui::Checkbox(tr_c(label.data()), &pen.vary);
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("%s", tr_c("A pressão só vale em telas e canetas que a informam; no mouse, vale a velocidade."));
    }

    ImGui::Dummy(ImVec2(0, 4));
    weak_text_wrapped(
        tr("Cada traço vai para a camada Linha; ela continua a receber traços enquanto estiver selecionada."));
}

}  // namespace bw
