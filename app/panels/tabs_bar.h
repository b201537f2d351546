// The document tabs strip, shown under the menu bar while two or more documents are open:
// one tab per document with its file name and a mark for unsaved work; a click makes it
// current, its "×" closes it through the same guarded action as "Fechar".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/state/app_state.h"
#include "app/platform/frame_context.h"

namespace bw {

struct TabLabel {
    std::string title;  // file name or "Sem título", then " •" with unsaved work
    bool current = false;
};

// The tabs in order, read from the working copy for the current one and from the records
// for the others.
std::vector<TabLabel> tab_labels(const AppState& app);

// The strip's height for `tabs` laid out in rows of at most `width` points (needs the
// interface font).
float tabs_bar_height(const std::vector<TabLabel>& tabs, float width);

// What a click on the strip asked for, carried out after the strip is drawn: switching makes
// the tab current; closing makes it current, then asks to close it.
struct TabRequests {
    std::optional<size_t> switch_to;
    std::optional<size_t> close;
};
void apply_tab_requests(AppState& app, const TabRequests& requests, FrameContext& fx);

// The document tabs strip's contents (shown while two or more documents are open), with
// the labels its height was worked out from.
void tabs_bar(AppState& app, FrameContext& fx, const std::vector<TabLabel>& tabs);

}  // namespace bw
