/*
 * Draws the capture entries from the current state, then acts on the returned choice by starting a
 * capture or opening the app list.
 */
#include "app/capture/capture_app.h"
#include "app/capture/capture_ui.h"
#include "app/menus/menus.h"

namespace bw {

void capture_menu(AppState& app, FrameContext& fx) {
    const CaptureMenuChoice choice =
        capture_menu_entries(capture_busy(app.capture.flow), clip_tool_available(), app.prefs.minimize_on_capture);
    if (choice.start_kind) start_capture(app, *choice.start_kind, 0, fx);
    if (choice.open_app_list) open_app_list(app, fx);
}

}  // namespace bw
