// The open and save dialogs as flows of the frame: a request starts the system's dialog and
// the frame goes on; a later frame takes the answer and opens the file, or asks whether to
// replace an existing file and then writes it. While a dialog or the question is up the rest
// of the program takes no input.
#pragma once

#include <optional>
#include <string_view>

#include "app/state/app_state.h"
#include "app/state/document_action.h"
#include "app/platform/file_dialog.h"
#include "app/platform/frame_context.h"

namespace bw {

// The open dialog's request: "Imagens" with every openable extension, then "Todos", starting
// in the last folder used.
platform::FileDialogRequest open_dialog_request(const AppState& app);

// Shows the open dialog; the picked file is opened (as a layer with `as_layer`). Nothing
// happens when the dialog cannot be shown or is cancelled.
void show_open_dialog(AppState& app, bool as_layer, double now);

// Save and Save As: the save dialog proposing the document's own notebook format, or PSD.
// `then` runs once the file is written (a held-back close or quit).
void save_document(AppState& app, double t, std::optional<DocumentAction> then = std::nullopt);

// The save dialog proposing the format `key`; the chosen file is written in the format its
// extension names. Nothing for a document without a page.
void export_document(AppState& app, std::string_view key, double t, std::optional<DocumentAction> then = std::nullopt);

// True while a dialog or the replace question waits for the user.
bool file_flow_waiting(const AppState& app);

// Each frame: takes the dialog's answer and carries the flow on; shows the replace question.
void file_flows_step(AppState& app, FrameContext& fx);

// The flows' continuation once the answer is known (also what tests drive): opens the picked
// file, or writes the save to the chosen path, asking first when it exists.
void take_dialog_answer(AppState& app, const platform::FileDialogAnswer& answer, FrameContext& fx);

// The user's answer to the replace question: write, or back to the dialog.
void answer_overwrite(AppState& app, bool replace, FrameContext& fx);

}  // namespace bw
