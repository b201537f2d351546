// The windows drawn after the canvas: first the dialogs, each shown exactly while its
// record is present, then the help windows. One call per window, in drawing order; a later
// window lies above an earlier one when both are open.
#include "app/dialogs/colour_dialog.h"
#include "app/dialogs/help_windows.h"
#include "app/dialogs/resize_dialog.h"
#include "app/dialogs/selection_ops_dialog.h"
#include "app/documents/new_document.h"
#include "app/shell/dialog_windows.h"

namespace bw {

void dialog_keys(AppState& app, FrameContext& fx) { new_image_dialog_keys(app, fx); }

void dialog_windows(AppState& app, FrameContext& fx) {
    // Dialogs with a record in `AppState` (new image, resize, colour, selection) come here.
    new_image_dialog_step(app, fx.time);
    resize_dialog_step(app, fx);
    colour_dialog_step(app, fx);
    selection_ops_dialog_step(app, fx);
    help_windows(app);
}

}  // namespace bw
