// The desktop's own tool that lets the user pick a screen area and copies it to the
// clipboard. It is looked for on PATH and started directly (no shell), so nothing from
// outside can change what runs beyond the PATH itself.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/base/result.h"

namespace bw::platform {

struct ClipTool {
    std::string path;               // absolute path of the executable
    std::vector<std::string> args;  // arguments after the program name
};

// The first known tool found in the absolute folders of PATH, looked up once per run.
const std::optional<ClipTool>& find_clip_tool();

// Looks through a PATH value (absolute folders only) for the known tools, in order of preference.
std::optional<ClipTool> find_clip_tool_in(const std::string& path_value);

// Starts the tool without waiting for it; its exit is collected in the background.
// Fails with the system's error text.
Status start_clip_tool(const ClipTool& tool);

}  // namespace bw::platform
