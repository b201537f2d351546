// The save-changes prompt: while a close or quit waits in `pending_action`, the user is asked
// to save, not to save, or to cancel. The frame's hook `save_changes_prompt` shows it (after
// carrying on the file dialogs); the answer's effect is here, apart from the window.
#pragma once

#include <string>
#include <vector>

#include "app/state/app_state.h"
#include "app/platform/frame_context.h"

namespace bw {

enum class SaveAnswer : uint8_t { Save, DontSave, Cancel };

// The prompt's texts for the current document and the pending action.
struct SavePromptText {
    bool layers_at_risk = false;
    std::string heading;
    std::vector<std::string> lines;
    std::string save_button;
};
SavePromptText save_prompt_text(const AppState& app);

// Carries out the answer: Save starts the save (PSD first when layers are at risk) and the
// action follows once the file is written; Don't save runs the action; Cancel drops it and
// forgets every "don't save" given during this quit.
void answer_save_prompt(AppState& app, SaveAnswer answer, FrameContext& fx);

// The save-changes prompt while `pending_action` is present, and what its answer runs.
void save_changes_prompt(AppState& app, FrameContext& fx);

}  // namespace bw
