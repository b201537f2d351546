// The options of the gradient tool in the side panel: the two colours with their opacities,
// the midpoint, the direction (dial and number) and "Gerar Camada", which adds a layer
// holding the gradient over the whole page. The settings live in the preferences, so the
// canvas's gradient and the New image dialog start from them too.
#pragma once

#include "app/state/app_state.h"

namespace bw {

// The controls, acting on `app.prefs`; "Gerar Camada" runs `generate_gradient_layer`.
void gradient_options(AppState& app, double time);

// A new layer above the current one holding the gradient of the preferences at the current
// page's size, with an undo step and the status "Degradê gerado em uma camada nova.".
// Nothing without a page (0 × 0).
void generate_gradient_layer(AppState& app, double time);

}  // namespace bw
