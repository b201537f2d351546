// The list of applications whose windows the app list offers for capture: one entry per
// application with its largest visible window, the program's own windows left out,
// sorted by name. Built on a thread of its own by `list_capture_windows`.
#pragma once

#include <cstdint>
#include <vector>

#include "app/state/capture_types.h"
#include "app/capture/capture_worker.h"
#include "app/platform/desktop.h"
#include "core/base/channel.h"

namespace bw {

// Windows smaller than this on either side (tool palettes, docks) are not offered.
inline constexpr uint32_t kMinCaptureWindowSide = 40;

// Keeps the windows the user can capture, merges them by application (the largest window
// wins; a tie keeps the earlier one) and sorts the entries by lower-cased name.
std::vector<AppEntry> filter_capture_windows(const std::vector<platform::TopWindow>& windows, uint32_t own_pid);

// Lists the session's windows; fails with the worker's text when the listing fails.
AppListResult list_capture_apps(platform::DesktopSession& session, uint32_t own_pid);

// Thread body: lists, sends the one message (ignored when nobody listens) and wakes the interface.
void list_capture_windows(Sender<AppListResult> sender, const CaptureDeps& deps);

// Lower case of UTF-8 text by Unicode's simple case mapping (ASCII alone when the system
// has no UTF-8 character tables).
std::string utf8_lower(const std::string& s);

}  // namespace bw
