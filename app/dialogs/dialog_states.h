// The records of the dialogs that edit a document or make a new one. A dialog is shown
// exactly while its record is present in `AppState`; each dialog's code fills its record in.
#pragma once

#include "core/model/style.h"

namespace bw {

struct NewImageDialogState {};
struct ResizeDialogState {};
struct ColourDialogState {
    bool eyedropper_armed = false;  // the canvas takes `target_colour` from the next click
    Rgba target_colour{255, 255, 255, 255};  // its alpha is not used
};
struct SelectionOpsDialogState {};

}  // namespace bw
