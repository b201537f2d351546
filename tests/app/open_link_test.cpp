/*
 * Checks which links is_openable_link accepts and how open_link hands one to the system's opener.
 * For the second part a fixture puts a shell script named xdg-open into a directory of its own and
 * points PATH at it, so the arguments land in a file instead of a browser. The script may still be
 * running when open_link returns, so received polls for that file.
 */
#include "app/platform/open_link.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace bw::platform {
namespace {

namespace fs = std::filesystem;

TEST(OpenLink, OnlyWebAndMailLinks) {
    struct Case {
        const char* url;
        bool openable;
    };
    // The scheme may be in either case and needs something after it. Blanks and control characters
    // are refused, while shell characters such as $( pass.
    const Case cases[] = {
        {"https://www.gnu.org/licenses/gpl-3.0.html", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG/a?b=c&d=$(e)", true},
        {"mailto:someone@example.org", true},
        {"https://", false},
        {"mailto:", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"--help", false},
        {"", false},
        {"https://example.org/a b", false},
        {"https://example.org/\nsecond", false},
        {"https://example.org/\x7f", false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_openable_link(c.url), c.openable) << c.url;
}

struct FakeOpener : ::testing::Test {
    // The process number keeps test runs at the same time apart.
    fs::path root = fs::temp_directory_path() / ("bw-openlink-" + std::to_string(getpid()));
    std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    void SetUp() override {
        fs::create_directories(root / "bin");
        const fs::path opener = root / "bin" / "xdg-open";
        // Each argument ends in a bar, so a link split in two would show two. The file is renamed
        // into place when complete, so received cannot read half of it.
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s|' \"$@\" > \"" << (root / "args.tmp").string() << "\"\nmv \""
                              << (root / "args.tmp").string() << "\" \"" << (root / "args").string() << "\"\n";
        chmod(opener.c_str(), 0755);
        // A relative entry comes first, so the search has to get past it; /usr/bin and /bin stay
        // for mv.
        setenv("PATH", ("relative:" + (root / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
    }
    void TearDown() override {
        // PATH belongs to the whole process, so later tests need the old value back.
        setenv("PATH", old_path.c_str(), 1);
        fs::remove_all(root);
    }
    // The arguments the fake opener got, or nothing when it did not run within `tries` × 10 ms.
    std::optional<std::string> received(int tries = 300) {
        for (int i = 0; i < tries && !fs::exists(root / "args"); ++i) usleep(10000);
        if (!fs::exists(root / "args")) return std::nullopt;
        std::stringstream s;
        s << std::ifstream(root / "args").rdbuf();
        return s.str();
    }
};

TEST_F(FakeOpener, HandsTheLinkOverAsOneArgumentWithoutAShell) {
    // A shell would run the touch command, with ${IFS} as its blank, and create the file checked
    // for below.
    const std::string url = "https://example.org/a;touch${IFS}injected&b=`id`|$(id)";
    ASSERT_TRUE(open_link(url));
    EXPECT_EQ(received(), url + "|");
    EXPECT_FALSE(fs::exists("injected"));
}

TEST_F(FakeOpener, RefusesOtherLinksAndAMissingOpener) {
    const Status refused = open_link("file:///etc/passwd");
    EXPECT_FALSE(refused);
    EXPECT_FALSE(received(20)) << "a refused link never reaches the opener";
    setenv("PATH", "relative:/nonexistent", 1);
    EXPECT_FALSE(open_link("https://example.org"));
}

}  // namespace
}  // namespace bw::platform
