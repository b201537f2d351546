#include "app/documents/session_restore.h"

#include <gtest/gtest.h>

#include "app/frame_hooks.h"
#include "app/document_fixtures.h"

namespace bw {
namespace {

TEST(SessionRestore, TrustsOnlyCopiesDirectlyInTheDocumentsFolder) {
    TempDir dir;
    const auto folder = dir.path / "Brushwright";
    std::filesystem::create_directories(folder / "sub");
    for (const char* f : {"a.bwnb", "B.BWNB", "c.png", "sub/d.bwnb", "target.txt"}) std::ofstream(folder / f) << "x";
    std::filesystem::create_symlink(folder / "target.txt", folder / "link.bwnb");
    std::filesystem::create_directory(folder / "dir.bwnb");
    std::ofstream(dir.path / "outside.bwnb") << "x";

    const std::string f = folder.string();
    struct Case {
        SessionEntry entry;
        bool trusted;
    };
    const Case cases[] = {
        {{f + "/a.bwnb", "/home/u/a.png"}, true},
        {{f + "/B.BWNB", std::nullopt}, true},
        {{f + "/a.bwnb", f + "/a.bwnb"}, false},          // its own original: restoring would overwrite it
        {{f + "/c.png", std::nullopt}, false},            // not a notebook
        {{f + "/sub/d.bwnb", std::nullopt}, false},       // not directly inside
        {{f + "/../outside.bwnb", std::nullopt}, false},  // outside, however spelt
        {{(dir.path / "outside.bwnb").string(), std::nullopt}, false},
        {{f + "/link.bwnb", std::nullopt}, false},
        {{f + "/dir.bwnb", std::nullopt}, false},
        {{f + "/gone.bwnb", std::nullopt}, false},
        {{"a.bwnb", std::nullopt}, false},  // relative
    };
    for (const Case& c : cases) EXPECT_EQ(trusted_session_entry(c.entry, folder, {}), c.trusted) << c.entry.auto_path;
    EXPECT_FALSE(trusted_session_entry({f + "/a.bwnb", std::nullopt}, folder, {folder / "a.bwnb"})) << "restored already";
}

TEST(SessionRestore, AFileOnTheCommandLineSkipsTheSession) {
    TempDir dir;
    auto app = test::state_in(dir);
    std::ofstream(dir.path / "session.json") << "{\"docs\": [{\"auto\": \"x\"}]}";
    open_startup_documents(*app, dir.path / "missing.png");
    EXPECT_EQ(app->status_text.rfind("Erro ao abrir: ", 0), 0u);
    EXPECT_EQ(app->docs.size(), 1u);
}

}  // namespace
}  // namespace bw
