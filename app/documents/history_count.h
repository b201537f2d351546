// The File menu's report under "Incluir o histórico do Desfazer": how many undo steps the
// next notebook save will keep within the history's size budget, worked out by a dry run of
// the writer only when the document changed since the last count.
#pragma once

#include <string>

#include "app/state/app_state.h"

namespace bw {

struct HistoryCountText {
    enum class Tone : uint8_t { Weak, Good, Bad };
    std::string text;  // empty: nothing to show
    Tone tone = Tone::Weak;
};

// The text for this frame; `just_ticked` when the check box went on in this frame. May switch
// `include_undo_history` off (no step to save, or none fits).
HistoryCountText history_count_text(AppState& app, bool just_ticked);

}  // namespace bw
