/*
 * Checks the automatic copies of changed documents: how they are named, listed in the session
 * file, moved aside and written. autosave_current gives the current document its copy path, and
 * autosave_step, run once per frame, gets the contents written in the background. The tests
 * therefore call them in that order, after an edit. Files go into a temporary folder, and once
 * another tab is opened the earlier document's state is looked up in app->docs instead of
 * app->autosave.
 */
#include "app/documents/autosave.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/model/fingerprint.h"

#include "app/documents/document_tabs.h"
#include "app/documents/notebook_io.h"
#include "app/document_fixtures.h"

namespace bw {
namespace {

using test::give_page;

void touch(const std::filesystem::path& p) {
    // An ofstream creates no folders; without this it would fail silently and the name would still
    // look free.
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << "x";
}

TEST(AutosaveCopyNames, FromTheFileStemOrNumbered) {
    TempDir dir;
    const auto folder = dir.path / "docs";
    EXPECT_EQ(choose_autosave_copy_path(folder, "/a/Foto.png", false, {}), folder / "Foto.bwnb");
    touch(folder / "Foto.bwnb");
    EXPECT_EQ(choose_autosave_copy_path(folder, "/a/Foto.png", false, {}), folder / "Foto 2.bwnb");
    // Both sources of taken names count together: "Foto" is on disk and "Foto 2" is only in the
    // list, so the next free number is 3.
    EXPECT_EQ(choose_autosave_copy_path(folder, "/a/Foto.png", false, {folder / "Foto 2.bwnb"}), folder / "Foto 3.bwnb")
        << "another document's copy counts as taken";
    // With no original path the flag picks the base name, and numbering starts at 1 rather than
    // leaving the first name bare.
    EXPECT_EQ(choose_autosave_copy_path(folder, std::nullopt, true, {}), folder / "Notebook1.bwnb");
    EXPECT_EQ(choose_autosave_copy_path(folder, std::nullopt, true, {folder / "Notebook1.bwnb"}), folder / "Notebook2.bwnb");
    EXPECT_EQ(choose_autosave_copy_path(folder, std::nullopt, false, {}), folder / "Image1.bwnb");
    // The byte E9 followed by a full stop is not valid UTF-8, so the stem is dropped and the name
    // is numbered as if there were no original.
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
    // No autosave_step has run yet: choosing the copy is enough to write the session file.
    EXPECT_EQ(read_text(dir.path / "session.json"), session_text(*app));

    new_document_tab(*app);
    give_page(*app, 8, 8);
    // Must be set before autosave_current, because the name is chosen there and then stays with
    // the document.
    app->doc.notebook = true;
    test::edit(*app);
    autosave_current(*app);
    new_document_tab(*app);
    give_page(*app, 8, 8, "/b/Nada.png");  // unchanged: not listed
    // The current tab is the third, unchanged one, so both entries come from tabs left behind, in
    // tab order. A document without a file has null as its original.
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
    // Called directly so that the case of no session path is really run, whatever autosave_current
    // did before it.
    write_session(*app);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path));
}

TEST(AutosaveCopy, ADocumentSavedOverAnotherOnesCopyMovesThatCopyAway) {
    TempDir dir;
    auto app = test::state_in(dir);
    give_page(*app, 8, 8);
    test::edit(*app);
    autosave_current(*app);
    // Copied now, because after new_document_tab app->autosave belongs to the new document and the
    // first one's state is in docs[0].
    const std::filesystem::path first_copy = *autosave_copy_path(app->autosave);
    new_document_tab(*app);
    give_page(*app, 8, 8);
    // Stands for the second document being saved at that path; the first must get another name in
    // the same folder.
    move_copies_away_from(*app, first_copy);
    ASSERT_TRUE(app->docs[0]);
    const auto moved = autosave_copy_path(app->docs[0]->autosave);
    ASSERT_TRUE(moved);
    EXPECT_NE(*moved, first_copy);
    EXPECT_EQ(moved->parent_path(), *app->documents_folder);
}

// Runs the frame's autosave steps until the copy holds the document, at most two seconds.
bool autosave_until_written(AppState& app) {
    for (int i = 0; i < 200; ++i) {
        FrameContext fx;
        fx.time = frame_time_now(app) + 1.0 * i;  // past the half-second spacing every time
        autosave_current(app);
        autosave_step(app, fx);
        // The saved flag alone could refer to an earlier state of the document, so the fingerprint
        // must match the present contents as well.
        if (app.autosave.saved && app.autosave.saved_fingerprint == document_fingerprint(app.doc)) return true;
        // The frame time is made up but the background write takes real time, so the loop has to
        // wait: 200 rounds of 10 ms make the two seconds.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(AutosaveCopy, WrittenInTheBackgroundAfterAChange) {
    TempDir dir;
    auto app = test::state_in(dir);
    give_page(*app, 8, 8, "/a/Foto.png");
    test::edit(*app);
    FrameContext fx;
    fx.time = 10;
    autosave_current(*app);
    autosave_step(*app, fx);
    EXPECT_LT(fx.repaint_in, 0.5) << "the step asks to run again while the copy is behind";
    ASSERT_TRUE(autosave_until_written(*app));
    Document back;
    ASSERT_TRUE(load_notebook_bytes(back, read_bytes(*app->documents_folder / "Foto.bwnb")));
    EXPECT_EQ(back.width, 8u);
    // One edit was made before the copy was written, hence one undo step after loading it into a
    // fresh document.
    EXPECT_EQ(back.undo.size(), 1u) << "the copy keeps the undo history";

    // While a text box is being edited nothing is sent.
    test::edit(*app);
    // The edit just before this leaves the copy out of date, so there is something to write and
    // the open text box is what holds it back.
    app->text_edit = TextEditSession{};
    FrameContext later;
    later.time = 100;
    autosave_step(*app, later);
    EXPECT_FALSE(app->autosave.pending);
}

TEST(AutosaveCopy, SwitchingTabsWritesTheCopyOfTheDocumentLeftBehind) {
    TempDir dir;
    auto app = test::state_in(dir);
    give_page(*app, 8, 8, "/a/Foto.png");
    test::edit(*app);
    new_document_tab(*app);  // no frame ran: the copy is written by the switch itself
    const auto copy = *app->documents_folder / "Foto.bwnb";
    ASSERT_TRUE(std::filesystem::exists(copy));
    ASSERT_TRUE(app->docs[0]);
    EXPECT_TRUE(app->docs[0]->autosave.saved);
    // Taken after the first write, so that any later rewrite of the copy would show as a newer
    // time.
    const auto written = std::filesystem::last_write_time(copy);
    give_page(*app, 4, 4);
    switch_document_tab(*app, 0);
    // This is the switch under test: it leaves tab 0, whose copy already matches, while the one
    // before it only brings that tab back.
    switch_document_tab(*app, 1);
    EXPECT_EQ(std::filesystem::last_write_time(copy), written) << "an up-to-date copy is not written again";
}

}  // namespace
}  // namespace bw
