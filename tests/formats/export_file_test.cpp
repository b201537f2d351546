/*
 * Runs write_export_file on real files in a temporary folder and then checks the target, its
 * permissions and the folder's listing. A save takes either all bytes at once or a callback that
 * pushes pieces into a sink, and the callback's Status decides whether the new content replaces
 * the target. The listing counts as much as the content, because a forgotten temporary file shows
 * only there. The last test covers the path helpers that split and compare names.
 */
#include "core/formats/export_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <sys/stat.h>

#include "core/formats/file_names.h"
#include "formats/test_files.h"

namespace bw {
namespace {

// The span borrows the string's bytes. A temporary string lives until the end of the full
// expression, so it may be passed straight into a call, but the span must not be stored.
std::span<const uint8_t> bytes_of(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

// The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
// before the next step reads it or changes its mode.
void put(const std::filesystem::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }

TEST(ExportFile, WritesInPiecesAndReplacesKeepingPermissions) {
    TempDir dir;
    const auto target = dir.path / "desenho.png";
    put(target, "old content");
    ::chmod(target.c_str(), 0640);
    // The callback has to hand on a failed sink call at once; the Status it returns is what
    // write_export_file acts on.
    const Status s = write_export_file(target, [](const ExportSink& sink) -> Status {
        for (const char* piece : {"new ", "content ", "in pieces"})
            if (Status st = sink(bytes_of(piece)); !st) return st;
        return sink(bytes_of(std::string(200000, 'x')));  // above the gathering buffer
    });
    ASSERT_TRUE(s) << s.error();
    EXPECT_EQ(read_text(target), "new content in pieces" + std::string(200000, 'x'));
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // st_mode also carries the file type, so only the permission bits are compared. A file newly
    // made under the default umask would hardly have 0640, so the old mode must have been carried
    // over.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(file_names_in(dir.path), std::vector<std::string>{"desenho.png"}) << "no temporary file is left";
}

TEST(ExportFile, AFailedWriteLeavesTheTargetAndNoTemporaryFile) {
    TempDir dir;
    const auto target = dir.path / "a.png";
    put(target, "keep me");
    // The callback fails after four bytes have gone through the sink. The old content survives
    // because those bytes went to a separate file, and the callback's message reaches the caller
    // unchanged.
    const Status s = write_export_file(target, [](const ExportSink& sink) -> Status {
        if (Status st = sink(bytes_of("half")); !st) return st;
        return fail("codificador falhou");
    });
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error(), "codificador falhou");
    EXPECT_EQ(read_text(target), "keep me");
    EXPECT_EQ(file_names_in(dir.path), std::vector<std::string>{"a.png"});
}

TEST(ExportFile, LeftoversOfKilledSavesAreRemovedAndLinksLeftAlone) {
    TempDir dir;
    const auto target = dir.path / "a.png";
    put(dir.path / "elsewhere", "untouched");
    // A killed save's file under the first name, a planted link under the second, and a
    // hundred more leftovers under every numbered name: none of them blocks the save.
    put(dir.path / ".brushwright-tmp-a.png", "killed save");
    std::filesystem::create_symlink(dir.path / "elsewhere", dir.path / ".brushwright-tmp1-a.png");
    for (int n = 2; n < 100; ++n) put(dir.path / (".brushwright-tmp" + std::to_string(n) + "-a.png"), "killed");
    // The first round must get through with every name occupied; the later ones show that a save
    // leaves the folder fit for the next.
    for (int round = 0; round < 3; ++round) {
        const Status s = write_export_file(target, bytes_of("picture " + std::to_string(round)));
        ASSERT_TRUE(s) << s.error();
    }
    EXPECT_EQ(read_text(target), "picture 2");
    EXPECT_EQ(read_text(dir.path / "elsewhere"), "untouched");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path / ".brushwright-tmp1-a.png"));
    // The link is neither followed, deleted nor reused, while the plain leftovers are gone.
    EXPECT_EQ(file_names_in(dir.path), (std::vector<std::string>{".brushwright-tmp1-a.png", "a.png", "elsewhere"}));
}

TEST(ExportFile, ARunningSavesTemporaryFileIsNotTakenForALeftover) {
    TempDir dir;
    const auto target = dir.path / "a.png";
    // The first save is still writing when a second save of the same target runs.
    const Status outer = write_export_file(target, [&](const ExportSink& sink) -> Status {
        if (Status st = sink(bytes_of("first")); !st) return st;
        const Status inner = write_export_file(target, bytes_of("second"));
        if (!inner) return inner;
        EXPECT_EQ(read_text(target), "second");
        return {};
    });
    ASSERT_TRUE(outer) << outer.error();
    EXPECT_EQ(read_text(target), "first");
    EXPECT_EQ(file_names_in(dir.path), std::vector<std::string>{"a.png"});
}

TEST(ExportFile, RefusesTargetsItMayNotReplace) {
    TempDir dir;
    const auto readonly = dir.path / "ro.png";
    put(readonly, "mine");
    ::chmod(readonly.c_str(), 0444);
    // Renaming over a file needs write permission on its folder, not on the file, so a 0444 target
    // is only spared if the save checks for it.
    EXPECT_FALSE(write_export_file(readonly, bytes_of("x")));
    EXPECT_EQ(read_text(readonly), "mine");
    std::filesystem::create_directory(dir.path / "folder.png");
    EXPECT_FALSE(write_export_file(dir.path / "folder.png", bytes_of("x")));
    const Status missing = write_export_file(dir.path / "no" / "such" / "x.png", bytes_of("x"));
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("os error"), std::string::npos) << missing.error();
}

TEST(FileNames, ExtensionsAndStems) {
    struct Case {
        const char* path;
        std::optional<std::string> ext;
        const char* stem;
    };
    // The extension starts after the last dot and keeps its case. A leading dot alone starts none,
    // so ".bwnb" is all stem, while "a." has an extension that is empty, which differs from having
    // none. A path ending in a slash has an empty stem.
    const Case cases[] = {
        {"/a/photo.PNG", "PNG", "photo"}, {"notes.tar.bwnb", "bwnb", "notes.tar"}, {".bwnb", std::nullopt, ".bwnb"},
        {"a.", "", "a"},                  {"..", std::nullopt, ".."},              {"/a/b/", std::nullopt, ""},
        {"desenho", std::nullopt, "desenho"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(file_extension(c.path), c.ext) << c.path;
        EXPECT_EQ(file_stem_text(c.path), c.stem) << c.path;
    }
    // The byte E9 followed by a dot is not valid UTF-8, so it is shown as U+FFFD, encoded EF BF
    // BD.
    EXPECT_EQ(file_name_text(std::string("caf\xE9.png")), "caf\xEF\xBF\xBD.png");
    EXPECT_TRUE(same_path("/a//b/c.bwnb", "/a/b/c.bwnb"));
    EXPECT_FALSE(same_path("/a/b/c.bwnb", "/a/b/C.bwnb"));
}

}  // namespace
}  // namespace bw
