// The records of the dialogs that edit a document or make a new one. A dialog is shown
// exactly while its record is present in `AppState`; each dialog's code fills its record in.
#pragma once

namespace bw {

struct NewImageDialogState {};
struct ResizeDialogState {};
struct ColourDialogState {};
struct SelectionOpsDialogState {};

}  // namespace bw
