// The folders' order that core/README.md and app/README.md write down, held against every
// include of the sources: a folder includes only itself and folders listed before it, and
// only app/platform/ includes the window system's or the operating system's headers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = BW_SOURCE_DIR;

std::string read_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The folder names of a README's level table, in its order: rows "| n | `folder/` | … |".
std::vector<std::string> level_folders(const fs::path& readme) {
    std::vector<std::string> out;
    const std::regex row(R"(^\|\s*[0-9]+\s*\|\s*`([a-z_]+)/`\s*\|)");
    std::istringstream lines(read_text(readme));
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, row)) out.push_back(m[1].str());
    }
    return out;
}

struct Include {
    fs::path file;
    std::string target;
};

std::vector<Include> includes_under(const fs::path& dir) {
    std::vector<Include> out;
    const std::regex inc(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string ext = e.path().extension().string();
        if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::istringstream lines(read_text(e.path()));
        for (std::string line; std::getline(lines, line);) {
            std::smatch m;
            if (std::regex_search(line, m, inc)) out.push_back({e.path(), m[1].str()});
        }
    }
    return out;
}

// The first folder of `p` below `root`; empty for a file in the root itself.
std::string top_folder(const fs::path& root, const fs::path& p) {
    const fs::path rel = p.lexically_relative(root);
    return std::distance(rel.begin(), rel.end()) > 1 ? rel.begin()->string() : std::string();
}

// Every include of `tree` (core or app) that reaches a folder of the same tree listed after
// its own folder, or a folder the table does not list.
std::vector<std::string> upward_includes(const std::string& tree) {
    const std::vector<std::string> order = level_folders(kSource / tree / "README.md");
    std::map<std::string, size_t> level;
    for (size_t i = 0; i < order.size(); ++i) level[order[i]] = i;
    std::vector<std::string> bad;
    for (const Include& inc : includes_under(kSource / tree)) {
        const std::string from = top_folder(kSource / tree, inc.file);
        if (from.empty()) continue;  // app/main.cpp starts the shell
        const std::string prefix = tree + "/";
        if (inc.target.rfind(prefix, 0) != 0) continue;
        const std::string to = top_folder(kSource / tree, kSource / inc.target);
        const std::string where = inc.file.lexically_relative(kSource).string() + " includes " + inc.target;
        if (!level.count(from) || !level.count(to)) {
            bad.push_back(where + " (folder not in " + tree + "/README.md)");
        } else if (level[to] > level[from]) {
            bad.push_back(where);
        }
    }
    return bad;
}

TEST(LayoutTest, ReadmesListTheFolders) {
    for (const char* tree : {"core", "app"}) {
        const std::vector<std::string> order = level_folders(kSource / tree / "README.md");
        std::vector<std::string> listed = order, present;
        for (const auto& e : fs::directory_iterator(kSource / tree))
            if (e.is_directory()) present.push_back(e.path().filename().string());
        std::sort(listed.begin(), listed.end());
        std::sort(present.begin(), present.end());
        EXPECT_EQ(listed, present) << tree << "/README.md";
    }
}

TEST(LayoutTest, NoFolderIncludesAFolderListedAfterIt) {
    for (const char* tree : {"core", "app"}) {
        const std::vector<std::string> bad = upward_includes(tree);
        std::string text;
        for (const std::string& b : bad) text += b + "\n";
        EXPECT_TRUE(bad.empty()) << text;
    }
}

TEST(LayoutTest, AppRootHoldsOnlyTheEntryPoint) {
    std::vector<std::string> sources;
    for (const auto& e : fs::directory_iterator(kSource / "app")) {
        const std::string ext = e.path().extension().string();
        if (e.is_regular_file() && (ext == ".h" || ext == ".cpp")) sources.push_back(e.path().filename().string());
    }
    EXPECT_EQ(sources, std::vector<std::string>{"main.cpp"});
}

TEST(LayoutTest, OnlyThePlatformFolderTouchesTheSystem) {
    // Headers of the window system, the toolkit and the operating system's own interfaces.
    const std::regex system(R"(^(SDL|X11/|GL/|gtk/|gdk/|glib|sys/|unistd\.h|fcntl\.h|dlfcn\.h|pthread\.h|poll\.h|signal\.h))");
    const std::regex ui(R"(^(imgui|SDL|X11/|GL/|gtk/|gdk/))");
    std::vector<std::string> bad;
    for (const Include& inc : includes_under(kSource / "app")) {
        if (top_folder(kSource / "app", inc.file) == "platform") continue;
        if (std::regex_search(inc.target, system)) bad.push_back(inc.file.lexically_relative(kSource).string() + " includes " + inc.target);
    }
    for (const Include& inc : includes_under(kSource / "core"))
        if (std::regex_search(inc.target, ui)) bad.push_back(inc.file.lexically_relative(kSource).string() + " includes " + inc.target);
    std::string text;
    for (const std::string& b : bad) text += b + "\n";
    EXPECT_TRUE(bad.empty()) << text;
}

}  // namespace
