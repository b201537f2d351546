// The lower part of the side panel: the options of the current tool, the properties of the
// selected layer, or a prompt to select one. Which of them shows is a plain rule on the
// tool and the selected layer, so it can be tested without a window.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "app/state/app_state.h"
#include "app/platform/frame_context.h"

namespace bw {

// What the panel is drawn from in one frame.
struct PropertiesInputs {
    bool show_tool_options = false;
    Tool tool = Tool::Move;
    std::optional<size_t> layer;      // index of the one selected layer; none for zero or several
    std::optional<Tool> object_kind;  // the kind of that layer's object (a shape's tool, Line for ink)
    bool operator==(const PropertiesInputs&) const = default;
};

// The object kind a layer carries: a shape's tool, the Line tool for ink, else none (a
// painted layer or a placed image).
std::optional<Tool> layer_object_kind(const Layer& layer);

// The tool options show for Selection, Line, Gradient, Text and Eraser, never for Move and
// the Eyedropper, and for a shape tool unless the selected object is of that very kind
// (then the object's own properties show).
bool shows_tool_options(Tool tool, std::optional<Tool> object_kind);

PropertiesInputs properties_inputs(const AppState& app);

// The hover text of the title for the tool (Portuguese); empty for Move and the Eyedropper.
std::string_view tool_hint(Tool tool);

// The tool's icon and the strong title "Propriedades: {kind}" with the tool's hint.
void properties_title(Tool tool);

// The whole panel for this frame.
void properties_panel(AppState& app, const PropertiesInputs& in, double time);

// The side panel's lower part, inside its own scroll area below the layers: the properties
// of the selected layer and the tool options (the transform panel takes its place while a
// layer transform is open).
void side_panel_properties(AppState& app, FrameContext& fx);

}  // namespace bw
