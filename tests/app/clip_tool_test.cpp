/*
 * Looks up screenshot tools along a PATH-like string and starts one, using small scripts in a
 * temporary folder. The fixture creates that folder before each test and removes it afterwards.
 */
#include "app/platform/clip_tool.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace bw::platform {
namespace {

namespace fs = std::filesystem;

struct ToolFolders : ::testing::Test {
    // The process id keeps test processes running at the same time out of each other's folder.
    fs::path root = fs::temp_directory_path() / ("bw-cliptool-" + std::to_string(getpid()));
    void SetUp() override { fs::create_directories(root); }
    void TearDown() override { fs::remove_all(root); }
    fs::path tool(const std::string& folder, const std::string& name, bool executable = true) {
        fs::create_directories(root / folder);
        const fs::path p = root / folder / name;
        // The temporary stream closes at the end of this statement, so the file exists when chmod
        // runs.
        std::ofstream(p) << "#!/bin/sh\n";
        chmod(p.c_str(), executable ? 0755 : 0644);
        return p;
    }
};

TEST_F(ToolFolders, FindsTheFirstKnownToolInAbsoluteFolders) {
    const fs::path flameshot = tool("a", "flameshot");
    const fs::path gnome = tool("b", "gnome-screenshot");
    tool("c", "spectacle", false);
    const std::string path = (root / "c").string() + ":" + (root / "a").string() + ":" + (root / "b").string();
    auto found = find_clip_tool_in(path);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->path, gnome.string()) << "the preferred tool wins over the earlier folder";
    EXPECT_EQ(found->args, (std::vector<std::string>{"-a", "-c"}));

    found = find_clip_tool_in((root / "c").string() + ":" + (root / "a").string());
    ASSERT_TRUE(found) << "a file that cannot run is passed over";
    EXPECT_EQ(found->path, flameshot.string());
    EXPECT_EQ(found->args, (std::vector<std::string>{"gui", "-c"}));
}

TEST_F(ToolFolders, IgnoresRelativeAndEmptyEntries) {
    tool("rel", "gnome-screenshot");
    const fs::path old = fs::current_path();
    // From here the empty and "." entries would both lead to the tool if they were followed.
    fs::current_path(root / "rel");
    EXPECT_FALSE(find_clip_tool_in(":.:rel:" + (root / "none").string()));
    // Goes back before TearDown deletes the folder.
    fs::current_path(old);
    EXPECT_FALSE(find_clip_tool_in(""));
}

TEST_F(ToolFolders, StartsWithoutAShell) {
    // A name a shell would split; started directly, the tool gets it as one argument.
    const fs::path marker = root / "ran; touch injected";
    const fs::path script = tool("t", "probe");
    // The probe creates the file named by its first argument.
    std::ofstream(script) << "#!/bin/sh\n: > \"$1\"\n";
    ASSERT_TRUE(start_clip_tool({script.string(), {marker.string()}}));
    // The call does not wait for the tool to finish, so this polls for up to 200 × 10 ms = 2 s.
    for (int i = 0; i < 200 && !fs::exists(marker); ++i) usleep(10000);
    EXPECT_TRUE(fs::exists(marker));
    EXPECT_FALSE(fs::exists(root / "t" / "injected"));
    EXPECT_FALSE(start_clip_tool({(root / "missing").string(), {}}));
}

}  // namespace
}  // namespace bw::platform
