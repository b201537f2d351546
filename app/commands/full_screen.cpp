/*
 * Stores the mode in the state and the frame's window request together, then queues a page refit.
 */
#include "app/commands/full_screen.h"

#include "core/base/tr.h"

namespace bw {

void toggle_full_screen(AppState& app, FrameContext& fx, bool on) {
    app.full_screen = on;
    app.fit_view = true;
    fx.requests.full_screen = on;
    set_status(app, std::string(tr(on ? "Tela cheia. ESC volta." : "Janela normal.")), fx.time);
}

}  // namespace bw
