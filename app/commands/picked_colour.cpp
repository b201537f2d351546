/*
 * Sends a picked colour to its receiver and reports it in the status line. A screen pick looks at
 * the pending target first: a nonzero one gets the colour directly, while 0 falls back to the
 * canvas path, which writes the previous tool's stroke colour and makes that tool current. Both
 * paths store alpha 255, whatever the pick held.
 */
#include "app/commands/picked_colour.h"

#include <string>

#include "app/widgets/eyedrop_exchange.h"
#include "app/widgets/picker_colour.h"
#include "core/base/tr.h"

namespace bw {

std::string picked_colour_status(Rgba colour) {
    return tr_fmt("Cor capturada: RGB({r}, {g}, {b})  {hex}", {{"r", std::to_string(colour[0])},
                                                                {"g", std::to_string(colour[1])},
                                                                {"b", std::to_string(colour[2])},
                                                                {"hex", hex_colour(colour[0], colour[1], colour[2])}});
}

void apply_picked_colour(AppState& app, Rgba colour, double time) {
    const Tool tool = app.previous_tool;
    style_preset(app.prefs.styles, tool).stroke = Rgba{colour[0], colour[1], colour[2], 255};
    // Only the tool's name is translated; the colour reads the same in every language.
    set_status(app,
               "Cor capturada: " + rgb_readout(colour[0], colour[1], colour[2]) + "  (" +
                   std::string(tool_name(tool)) + ")",
               time);
    app.current_tool = tool;
}

void apply_screen_colour(AppState& app, Rgba colour, double time) {
    const uint64_t target = app.eyedrop_target;
    // Cleared before either path runs, so one request takes one pick; the local copy still names
    // the control.
    app.eyedrop_target = 0;
    if (target == 0) {
        apply_picked_colour(app, colour, time);
        return;
    }
    deliver_control_colour(target, Rgba{colour[0], colour[1], colour[2], 255});
    set_status(app, picked_colour_status(colour), time);
}

}  // namespace bw
