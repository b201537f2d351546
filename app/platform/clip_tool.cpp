/*
 * Finds a screen-area copy tool by trying a fixed list against PATH, and starts it with that
 * entry's arguments.
 */
#include "app/platform/clip_tool.h"

#include <cstdlib>

#include "app/platform/process.h"

namespace bw::platform {

namespace {

struct Known {
    const char* name;
    std::vector<std::string> args;
};

// Each copies the chosen area to the clipboard and exits.
const std::vector<Known>& known_tools() {
    static const std::vector<Known> tools = {
        {"gnome-screenshot", {"-a", "-c"}},
        {"spectacle", {"-b", "-r", "-c"}},
        {"flameshot", {"gui", "-c"}},
    };
    return tools;
}

}  // namespace

std::optional<ClipTool> find_clip_tool_in(const std::string& path_value) {
    // The list is the outer loop, so its order outranks the order of the folders in PATH.
    for (const Known& k : known_tools())
        if (auto p = find_program_in(k.name, path_value)) return ClipTool{std::move(*p), k.args};
    return std::nullopt;
}

const std::optional<ClipTool>& find_clip_tool() {
    // The result is kept, a miss included, so later changes to PATH go unnoticed.
    static const std::optional<ClipTool> tool = [] {
        const char* p = std::getenv("PATH");
        return find_clip_tool_in(p ? p : "");
    }();
    return tool;
}

Status start_clip_tool(const ClipTool& tool) { return start_program(tool.path, tool.args); }

}  // namespace bw::platform
