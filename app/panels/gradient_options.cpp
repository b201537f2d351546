/*
 * Draws the gradient controls and, on request, renders their settings into a new layer. The
 * controls edit the preferences directly and the generator reads them from there, so the button
 * uses the values on display without any step to apply them.
 */
#include "app/panels/gradient_options.h"

#include "app/commands/layer_commands.h"
#include "app/widgets/option_widgets.h"
#include "app/panels/weak_text.h"
#include "app/settings/ui_text.h"
#include "app/widgets/colour_widgets.h"
#include "core/render/gradient.h"
#include "imgui.h"

namespace bw {

void generate_gradient_layer(AppState& app, double time) {
    // Without a page there is nothing to fill: no empty layer, no undo step.
    if (app.doc.width == 0 || app.doc.height == 0) return;
    const Config& p = app.prefs;
    // The midpoint is kept as a percentage and passed as a fraction: 50 becomes 0.5.
    PixelBuffer image = render_gradient(app.doc.width, app.doc.height, p.grad_c1, p.grad_c2, p.grad_angle,
                                        p.grad_mid / 100.0f);
    // The pixels are moved into the call, so `image` must not be used after it.
    add_generated_layer(app, std::move(image), std::string(tr("Degradê gerado em uma camada nova.")), time);
}

void gradient_options(AppState& app, double time) {
    Config& p = app.prefs;
    colour_row("Cor 1", p.grad_c1);
    opacity_slider(p.grad_c1);
    ImGui::Dummy(ImVec2(0, 4));
    colour_row("Cor 2", p.grad_c2);
    opacity_slider(p.grad_c2);
    ImGui::Dummy(ImVec2(0, 6));

    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(tr_c("Ponto médio"));
    ImGui::SameLine();
    ImGui::SliderFloat("##grad_mid", &p.grad_mid, 0.0f, 100.0f, "%.0f%%");
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("%s", tr_c("Onde as duas cores ficam na mesma medida (50% = no meio)."));

    // Works on the same stored angle as the number field below, so the two have no separate values
    // to keep in step.
    gradient_direction_dial(p.grad_c1, p.grad_c2, p.grad_angle, p.grad_mid);
    ImGui::SameLine();
    // Grouped, the three lines stack to the right of the dial; without the group the second would
    // start back at the left edge.
    ImGui::BeginGroup();
    ImGui::TextUnformatted(tr_c("Direção"));
    // The clamp flag also holds typed numbers within 0 to 360, not just dragged ones.
    ImGui::DragFloat("##grad_angle", &p.grad_angle, 1.0f, 0.0f, 360.0f, "%.0f°", ImGuiSliderFlags_AlwaysClamp);
    weak_text(tr("Arraste o quadro ao lado"));
    ImGui::EndGroup();

    ImGui::Dummy(ImVec2(0, 6));
    if (ImGui::Button(tr_c("Gerar Camada"))) generate_gradient_layer(app, time);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", tr_c("Degradê do tamanho da imagem, igual a Arquivo > Novo."));
}

}  // namespace bw
