// Opening a web or e-mail link in the desktop's default program. Only http, https and
// mailto links are handed on, to the desktop's opener started directly (no shell), so a
// link can neither name a local file or program nor smuggle in a command.
#pragma once

#include <string_view>

#include "core/base/result.h"

namespace bw::platform {

// True for an "http://", "https://" or "mailto:" link (scheme in any letter case) with
// something after the scheme and no control characters or spaces.
bool is_openable_link(std::string_view url);

// Starts the desktop's opener (xdg-open) for `url` without waiting for it. Fails when the
// link is not openable, the opener is not installed or it cannot be started.
Status open_link(std::string_view url);

}  // namespace bw::platform
