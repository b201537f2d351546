/*
 * Runs session restore against real files in a temporary folder: a session.json listing autosave
 * copies, and the copies under Documents/Brushwright. The first test checks which entries may be
 * opened; the others build a state with test::state_in, call open_startup_documents, then compare
 * tabs, status text and the list on disk. A test that needs an earlier run makes one in an inner
 * block, and its state is destroyed before the second is built on the same TempDir, so they meet
 * only through files.
 */
#include "app/documents/session_restore.h"

#include <gtest/gtest.h>

#include "app/documents/autosave.h"
#include "app/documents/document_actions.h"
#include "app/documents/document_tabs.h"
#include "app/document_fixtures.h"

namespace bw {
namespace {

TEST(SessionRestore, TrustsOnlyCopiesDirectlyInTheDocumentsFolder) {
    TempDir dir;
    const auto folder = dir.path / "Brushwright";
    std::filesystem::create_directories(folder / "sub");
    // Files exist for the refused names too, so those refusals come from the rule and not from a
    // missing file. Their content is just "x": the check looks at the path and the kind of file,
    // not at whether a notebook can be read from it.
    for (const char* f : {"a.bwnb", "B.BWNB", "c.png", "sub/d.bwnb", "target.txt"}) std::ofstream(folder / f) << "x";
    std::filesystem::create_symlink(folder / "target.txt", folder / "link.bwnb");
    // A directory with the right ending and in the right place shows that the name alone is not
    // enough.
    std::filesystem::create_directory(folder / "dir.bwnb");
    std::ofstream(dir.path / "outside.bwnb") << "x";

    const std::string f = folder.string();
    struct Case {
        SessionEntry entry;
        bool trusted;
    };
    // B.BWNB is accepted, so the ending is compared without regard to case, and an entry without
    // an original is a document that has no file of its own.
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
    // The third argument lists copies already taken. The same path passed above with an empty
    // list, so a copy listed twice is accepted once.
    EXPECT_FALSE(trusted_session_entry({f + "/a.bwnb", std::nullopt}, folder, {folder / "a.bwnb"})) << "restored already";
}

TEST(SessionRestore, TheChangedDocumentsComeBackFromTheirCopies) {
    TempDir dir;
    {
        auto before = test::state_in(dir);
        test::give_page(*before, 8, 8, "/a/Foto.png");
        // The second layer proves that the document is read from its copy: nothing here ever
        // creates /a/Foto.png.
        before->doc.layers.push_back(test::pixel_layer(before->doc.new_layer_id(), test::solid(8, 8, {1, 2, 3, 255}), "Tinta"));
        test::edit(*before);
        new_document_tab(*before);  // parks Foto, writing its copy
        test::give_page(*before, 5, 5);
        test::edit(*before);
        switch_document_tab(*before, 0);  // and the untitled one
        // The program ends here without deleting anything, as after a crash.
    }
    const auto folder = dir.path / "Documents" / "Brushwright";
    std::ofstream(folder / "Damaged.bwnb") << "not a notebook";
    std::string session = read_text(dir.path / "session.json");
    // The new entry goes right after the opening bracket, ahead of the real ones, and its trailing
    // comma relies on at least one entry following. Its path meets the trust rule, so it fails
    // only when the file is opened.
    session.insert(session.find('[') + 1, "{\"auto\": \"" + (folder / "Damaged.bwnb").string() + "\"},");
    std::ofstream(dir.path / "session.json") << session;

    auto app = test::state_in(dir);
    open_startup_documents(*app, std::nullopt);
    ASSERT_EQ(app->docs.size(), 2u) << "the damaged copy is not opened\n" << session << "\n" << app->status_text;
    EXPECT_EQ(app->current_doc, 1u);
    EXPECT_FALSE(app->doc_path) << "the untitled document has no file";
    EXPECT_EQ(app->doc.width, 5u);
    // The user is told which copy could not be opened and why; it stays on disk and listed.
    const std::string told = "Alterações recuperadas de " + (folder / "Image1.bwnb").string() +
                             "  A cópia de recuperação " + (folder / "Damaged.bwnb").string() + " não pôde ser aberta: ";
    // Only the start is compared, because the reason that follows is not fixed here. The message
    // names one recovered copy although two documents came back.
    EXPECT_EQ(app->status_text.substr(0, told.size()), told);
    EXPECT_GT(app->status_text.size(), told.size()) << "with the reason";
    EXPECT_EQ(read_text(folder / "Damaged.bwnb"), "not a notebook");
    EXPECT_NE(read_text(dir.path / "session.json").find("Damaged.bwnb"), std::string::npos);
    // Unsaved work and autosave.saved are separate states: the restored document still has to be
    // saved by the user, while its copy is already up to date.
    EXPECT_TRUE(current_has_unsaved_work(*app));
    EXPECT_TRUE(app->autosave.saved) << "the copy already holds it: no job until it changes";
    switch_document_tab(*app, 0);
    EXPECT_EQ(app->doc_path, std::filesystem::path("/a/Foto.png"));
    ASSERT_EQ(app->doc.layers.size(), 2u);
    EXPECT_EQ(app->doc.layers[1].name, "Tinta");
    EXPECT_EQ(read_text(dir.path / "session.json"), session_text(*app));
}

TEST(SessionRestore, ACopyThatCannotBeOpenedIsToldAndKeptForTheNextStart) {
    TempDir dir;
    const auto folder = dir.path / "Documents" / "Brushwright";
    std::filesystem::create_directories(folder);
    // The bytes start with the signature of a ZIP entry and then break off, so looking at the
    // first four would not reveal the damage. The space after \x04 also ends the hex escape.
    std::ofstream(folder / "Cut.bwnb") << "PK\x03\x04 cut short";
    std::ofstream(dir.path / "session.json")
        << "{\"docs\": [{\"auto\": \"" + (folder / "Cut.bwnb").string() + "\", \"original\": \"/a/b.png\"}]}";
    const std::string before = read_text(dir.path / "session.json");
    // The second start reads the list that the first one rewrote, so the entry has to survive a
    // full round of reading and writing.
    for (int start = 0; start < 2; ++start) {
        auto app = test::state_in(dir);
        open_startup_documents(*app, std::nullopt);
        EXPECT_EQ(app->doc.width, 0u);
        EXPECT_EQ(app->status_text.rfind("A cópia de recuperação " + (folder / "Cut.bwnb").string() + " não pôde ser aberta: ", 0), 0u)
            << app->status_text;
        // Whatever this run writes keeps the entry.
        test::give_page(*app, 4, 4);
        test::edit(*app);
        autosave_current(*app);
        close_current_image(*app);
        EXPECT_EQ(read_text(dir.path / "session.json").find("Image1"), std::string::npos);
        // The text searched for includes the line break and six spaces between the two keys, so
        // this check also depends on how the writer indents.
        EXPECT_NE(read_text(dir.path / "session.json").find("Cut.bwnb\",\n      \"original\": \"/a/b.png\""), std::string::npos)
            << read_text(dir.path / "session.json");
    }
    EXPECT_TRUE(std::filesystem::exists(folder / "Cut.bwnb"));
}

TEST(SessionRestore, AFileNameThatIsNotValidTextIsFoundAgain) {
    TempDir dir;
    // The byte E9 would open a three-byte sequence in UTF-8, and the dot after it cannot continue
    // one.
    const std::filesystem::path original = std::string("/a/caf\xE9.png");  // not UTF-8
    {
        auto before = test::state_in(dir);
        test::give_page(*before, 8, 8, original);
        test::edit(*before);
        park_autosave_copy(*before);
    }
    auto app = test::state_in(dir);
    open_startup_documents(*app, std::nullopt);
    ASSERT_EQ(app->doc.width, 8u) << app->status_text;
    EXPECT_EQ(app->doc_path, original) << "the next save goes to the file it came from";
    // The whole message is compared, so no failure may be appended to it.
    EXPECT_EQ(app->status_text, "Alterações recuperadas de " + (*app->documents_folder / "Image1.bwnb").string());
}

TEST(SessionRestore, AFileOnTheCommandLineSkipsTheSessionButKeepsItsCopiesListed) {
    TempDir dir;
    auto app = test::state_in(dir);
    const auto copy = *app->documents_folder / "Image1.bwnb";
    std::filesystem::create_directories(copy.parent_path());
    std::ofstream(copy) << "left by a crash";
    std::ofstream(dir.path / "session.json")
        << "{\"docs\": [{\"auto\": \"x\"}, {\"auto\": \"" + copy.string() + "\", \"original\": \"/a/b.png\"}]}";
    // The file does not exist, so opening it fails, and even then the session is not restored in
    // its place.
    open_startup_documents(*app, dir.path / "missing.png");
    EXPECT_EQ(app->status_text.rfind("Erro ao abrir: ", 0), 0u);
    EXPECT_EQ(app->docs.size(), 1u);
    // Whatever this run writes, the next start still finds the copy (and not the untrusted entry).
    write_session(*app);
    const std::string session = read_text(dir.path / "session.json");
    EXPECT_NE(session.find(copy.string()), std::string::npos) << session;
    EXPECT_NE(session.find("/a/b.png"), std::string::npos) << session;
    // The quotes are part of the search, since a bare x could turn up inside a path.
    EXPECT_EQ(session.find("\"x\""), std::string::npos) << session;
}

}  // namespace
}  // namespace bw
