#include "app/documents/autosave.h"

#include <gtest/gtest.h>

#include "app/documents/document_tabs.h"
#include "app/frame_hooks.h"
#include "app/document_fixtures.h"

namespace bw {
namespace {

using test::give_page;

void touch(const std::filesystem::path& p) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << "x";
}

TEST(AutosaveCopyNames, FromTheFileStemOrNumbered) {
    TempDir dir;
    const auto folder = dir.path / "docs";
    EXPECT_EQ(choose_autosave_copy_path(folder, "/a/Foto.png", false, {}), folder / "Foto.bwnb");
    touch(folder / "Foto.bwnb");
    EXPECT_EQ(choose_autosave_copy_path(folder, "/a/Foto.png", false, {}), folder / "Foto 2.bwnb");
    EXPECT_EQ(choose_autosave_copy_path(folder, "/a/Foto.png", false, {folder / "Foto 2.bwnb"}), folder / "Foto 3.bwnb")
        << "another document's copy counts as taken";
    EXPECT_EQ(choose_autosave_copy_path(folder, std::nullopt, true, {}), folder / "Notebook1.bwnb");
    EXPECT_EQ(choose_autosave_copy_path(folder, std::nullopt, true, {folder / "Notebook1.bwnb"}), folder / "Notebook2.bwnb");
    EXPECT_EQ(choose_autosave_copy_path(folder, std::nullopt, false, {}), folder / "Image1.bwnb");
    EXPECT_EQ(choose_autosave_copy_path(folder, std::string("/a/caf\xE9.png"), false, {}), folder / "Image1.bwnb")
        << "a stem that is not valid text";
}

TEST(AutosaveCopy, ChosenOnceTheDocumentChangesAndListedInTheSession) {
    TempDir dir;
    auto app = test::state_in(dir);
    give_page(*app, 8, 8, "/a/Foto.png");
    autosave_current(*app);
    EXPECT_FALSE(has_autosave_copy(app->autosave)) << "an untouched document gets no copy";
    EXPECT_FALSE(std::filesystem::exists(dir.path / "session.json"));

    test::edit(*app);
    autosave_current(*app);
    ASSERT_TRUE(has_autosave_copy(app->autosave));
    EXPECT_EQ(*autosave_copy_path(app->autosave), *app->documents_folder / "Foto.bwnb");
    EXPECT_EQ(read_text(dir.path / "session.json"), session_text(*app));

    new_document_tab(*app);
    give_page(*app, 8, 8);
    app->doc.notebook = true;
    test::edit(*app);
    autosave_current(*app);
    new_document_tab(*app);
    give_page(*app, 8, 8, "/b/Nada.png");  // unchanged: not listed
    EXPECT_EQ(session_text(*app),
              "{\n"
              "  \"docs\": [\n"
              "    {\n"
              "      \"auto\": \"" + (app->documents_folder->string() + "/Foto.bwnb") + "\",\n"
              "      \"original\": \"/a/Foto.png\"\n"
              "    },\n"
              "    {\n"
              "      \"auto\": \"" + (app->documents_folder->string() + "/Notebook1.bwnb") + "\",\n"
              "      \"original\": null\n"
              "    }\n"
              "  ]\n"
              "}");
}

TEST(AutosaveCopy, NoDocumentsFolderMeansNoCopyAndNoSessionFile) {
    TempDir dir;
    auto app = test::state_in(dir);
    app->documents_folder.reset();
    app->session_path.reset();
    give_page(*app, 8, 8);
    test::edit(*app);
    autosave_current(*app);
    EXPECT_FALSE(has_autosave_copy(app->autosave));
    write_session(*app);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path));
}

TEST(AutosaveCopy, ADocumentSavedOverAnotherOnesCopyMovesThatCopyAway) {
    TempDir dir;
    auto app = test::state_in(dir);
    give_page(*app, 8, 8);
    test::edit(*app);
    autosave_current(*app);
    const std::filesystem::path first_copy = *autosave_copy_path(app->autosave);
    new_document_tab(*app);
    give_page(*app, 8, 8);
    move_copies_away_from(*app, first_copy);
    ASSERT_TRUE(app->docs[0]);
    const auto moved = autosave_copy_path(app->docs[0]->autosave);
    ASSERT_TRUE(moved);
    EXPECT_NE(*moved, first_copy);
    EXPECT_EQ(moved->parent_path(), *app->documents_folder);
}

}  // namespace
}  // namespace bw
