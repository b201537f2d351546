/*
 * Chooses what the lower side panel shows and draws it. In each frame `properties_inputs`
 * condenses the state into a tool, an optional layer index and that layer's kind, and
 * `properties_panel` draws from this snapshot. Tool options take precedence over the layer's own
 * properties, and the prompt appears when neither applies. Options can change the document while
 * they are drawn, so a section that follows them may need to look the layer up again.
 */
#include "app/panels/properties_panel.h"

#include <algorithm>

#include "app/panels/gradient_options.h"
#include "app/panels/object_properties.h"
#include "app/widgets/option_widgets.h"
#include "app/panels/strong_label.h"
#include "app/panels/tool_options.h"
#include "app/panels/tool_style_options.h"
#include "app/panels/weak_text.h"
#include "app/settings/ui_text.h"
#include "imgui.h"

namespace bw {
namespace {

// The result is a position in `doc.layers`, not an id: it goes stale as soon as layers are added,
// removed or reordered.
std::optional<size_t> single_selected_layer(const Document& doc) {
    const std::vector<LayerId> ids = selected_layer_ids(doc);
    if (ids.size() != 1) return std::nullopt;
    return doc.layer_index(ids[0]);
}

// Below the options of Selection, Line, Gradient and Eraser. Looked up again here: the
// options may have added a layer or changed the selection in this frame.
void selected_layer_section(AppState& app) {
    const std::optional<size_t> index = single_selected_layer(app.doc);
    if (!index) return;
    ImGui::Dummy(ImVec2(0, 8));
    ImGui::Separator();
    strong_label(tr("Camada selecionada"));
    // Neither style nor title: the heading is drawn just above, and only the name and opacity rows
    // follow.
    object_properties(app, *index, false, false);
}

void deselect_button(AppState& app) {
    // The selection is tested once, before the button, so a click that removes it still leaves
    // `BeginDisabled` and `EndDisabled` paired.
    ImGui::BeginDisabled(!app.doc.selection.has_value());
    if (ImGui::Button(tr_c("Desfazer Seleção  (Ctrl+D)"))) deselect_with_undo(app);
    ImGui::EndDisabled();
}

void tool_options(AppState& app, const PropertiesInputs& in, double time) {
    const bool night = app.prefs.night_theme;
    switch (in.tool) {
        case Tool::Select:
            selection_options(app.sel_shape, app.sel_radius, app.sel_mode, night);
            ImGui::Dummy(ImVec2(0, 10));
            deselect_button(app);
            selected_layer_section(app);
            break;
        case Tool::Pen:
            pen_options(app.prefs.pen);
            selected_layer_section(app);
            break;
        case Tool::Gradient:
            gradient_options(app, time);
            selected_layer_section(app);
            break;
        case Tool::Eraser:
            // Raises a stored size below 1 before the options draw it, and keeps the raised value.
            app.eraser_size = std::max(app.eraser_size, 1.0f);
            eraser_options(app.eraser_size, app.eraser_opacity, app.eraser_objects, night);
            selected_layer_section(app);
            break;
        case Tool::Text:
            tool_style_options(app);
            // Only for a selected text layer. The style is left out because `tool_style_options`
            // has just been drawn above.
            if (in.layer && in.object_kind == Tool::Text) {
                ImGui::Dummy(ImVec2(0, 6));
                object_properties(app, *in.layer, false, false);
            }
            break;
        case Tool::Arrow:
        case Tool::Rectangle:
        case Tool::Circle:
        case Tool::Line:
        case Tool::Polygon: tool_style_options(app); break;
        // Nothing to draw: `shows_tool_options` is false for these two. They are listed, with no
        // `default`, so that compiler warnings can point out a tool missing from the switch.
        case Tool::Move:
        case Tool::Eyedropper: break;
    }
}

}  // namespace

std::optional<Tool> layer_object_kind(const Layer& layer) {
    if (const ShapeObject* shape = layer.shape()) return shape->tool;
    // Ink counts as the Pen tool's object. As in `layer_kind_name`, a layer without a shape must
    // have pixels.
    if (layer.pixels()->ink) return Tool::Pen;
    return std::nullopt;
}

bool shows_tool_options(Tool tool, std::optional<Tool> object_kind) {
    switch (tool) {
        case Tool::Select:
        case Tool::Pen:
        case Tool::Gradient:
        case Tool::Text:
        case Tool::Eraser: return true;
        case Tool::Arrow:
        case Tool::Rectangle:
        case Tool::Circle:
        case Tool::Line:
        // With the Circle tool, a selected circle gives false and shows its own properties; a
        // selected arrow gives true. No selected object also gives true, because an empty optional
        // differs from every tool.
        case Tool::Polygon: return object_kind != tool;
        case Tool::Move:
        case Tool::Eyedropper: break;
    }
    return false;
}

PropertiesInputs properties_inputs(const AppState& app) {
    PropertiesInputs in;
    in.tool = app.current_tool;
    in.layer = single_selected_layer(app.doc);
    // Each step uses the one before: the kind needs the index, and the rule below needs the kind.
    // Without a single selected layer the kind stays empty.
    if (in.layer) in.object_kind = layer_object_kind(app.doc.layers[*in.layer]);
    in.show_tool_options = shows_tool_options(in.tool, in.object_kind);
    return in;
}

// Returns views of whole string literals, because `properties_title` passes `data()` on as a C
// string. An empty view means no tooltip.
std::string_view tool_hint(Tool tool) {
    switch (tool) {
        case Tool::Select:
            return "Arraste na imagem. Clicar fora tira a seleção. Ctrl+Y corta a imagem à seleção. Ctrl+T move e "
                   "transforma. Del apaga o conteúdo.";
        case Tool::Arrow: return "Arraste da cauda até a ponta.";
        case Tool::Rectangle: return "Arraste de um canto ao outro. Shift = quadrado.";
        case Tool::Circle: return "Arraste a partir do CENTRO.";
        case Tool::Line: return "Reta entre dois pontos. Shift = ângulos de 15°.";
        case Tool::Pen:
            return "Segure o botão e desenhe à mão livre. Escolha a caneta ao lado. [ e ] mudam o tamanho.";
        case Tool::Polygon: return "Arraste a partir do centro.";
        case Tool::Gradient:
            return "Arraste do ponto da cor 1 até o da cor 2. Cria uma camada nova (na seleção, se houver).";
        case Tool::Text: return "Clique na imagem para escrever. Clique num texto para editá-lo. Esc termina.";
        case Tool::Eraser: return "Apaga só o que está na camada selecionada. [ e ] mudam o tamanho.";
        case Tool::Move:
        case Tool::Eyedropper: break;
    }
    return {};
}

void properties_title(Tool tool) {
    // Read before `Dummy` moves the cursor on; the icon is then painted into the space that
    // `Dummy` reserved.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(26.4f, 18.0f));
    const ImVec4 text = ImGui::GetStyleColorVec4(ImGuiCol_Text);
    // Clamps, scales and rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128. Without the
    // clamp, a component above 1 would not fit in a byte.
    const auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    paint_tool_icon(ImGui::GetWindowDrawList(), PointF{at.x, at.y}, Rgba{byte(text.x), byte(text.y), byte(text.z), 255},
                    tool);
    ImGui::SameLine();
    strong_label(tr_fmt("Propriedades: {kind}", {{"kind", std::string(tool_name(tool))}}));
    // `IsItemHovered` asks about the last item submitted, so no other item may come between the
    // title and this test.
    if (const std::string_view hint = tool_hint(tool); !hint.empty() && ImGui::IsItemHovered())
        ImGui::SetTooltip("%s", tr_c(hint.data()));
}

void properties_panel(AppState& app, const PropertiesInputs& in, double time) {
    if (in.show_tool_options) {
        properties_title(in.tool);
        tool_options(app, in, time);
    } else if (in.layer) {
        object_properties(app, *in.layer, true, true);
    } else {
        weak_text_wrapped(tr("Selecione uma camada para ver as propriedades."));
    }
}

void side_panel_properties(AppState& app, FrameContext& fx) { properties_panel(app, properties_inputs(app), fx.time); }

}  // namespace bw
