// The program's version, as the help windows show it.
#pragma once

#include <string_view>

namespace bw {

inline constexpr std::string_view app_version = "0.1226.67";

}  // namespace bw
