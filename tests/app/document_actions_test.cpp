/*
 * Checks how closing a document or quitting the program is held back while work could be lost. A
 * request either runs at once or waits in pending_action until the prompt is answered; saving from
 * the prompt goes on through the file dialog and perhaps an overwrite question before the waiting
 * action runs. Quitting repeats the prompt for each changed document and only then sets the close
 * request in FrameContext. The tests play the user by calling the answer functions directly, and
 * follow the autosave copies on disk to see which documents are still protected.
 */
#include "app/documents/document_actions.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/document_fixtures.h"
#include "app/documents/autosave.h"
#include "app/documents/document_tabs.h"
#include "app/documents/file_dialogs.h"
#include "app/documents/save_prompt.h"
#include "app/settings/fonts.h"
#include "headless_context.h"
#include "imgui_internal.h"

namespace bw {
namespace {

using test::give_page;

// A changed document in a new tab, with its autosave copy on disk.
std::filesystem::path changed_document(AppState& app, const char* file) {
    // Reuses the current document if it has no page yet, so a test's first call adds no tab.
    new_document_tab(app);
    give_page(app, 6, 6, std::filesystem::path("/f") / file);
    // Comes after give_page(), which takes the current revision as the baseline; the edit moves
    // the revision past it and makes the document count as changed.
    test::edit(app);
    autosave_current(app);
    const auto copy = *autosave_copy_path(app.autosave);
    std::filesystem::create_directories(copy.parent_path());
    // Placeholder bytes written by the test itself, so the file is surely there when a test later
    // checks whether it was kept or deleted.
    std::ofstream(copy) << "copy";
    return copy;
}

DocumentAction close_action() { return {DocumentAction::Kind::CloseImage, {}}; }

TEST(SavePrompt, TextsForChangesAndForLayersAtRisk) {
    TempDir dir;
    auto app = test::state_in(dir);
    give_page(*app, 4, 4);
    test::edit(*app);
    // The wording depends on the waiting action: closing gives "antes de fechar a imagem" in the
    // second line. The page was given no path, hence "Sem título".
    app->pending_action = close_action();
    SavePromptText t = save_prompt_text(*app);
    EXPECT_EQ(t.heading, "Salvar alterações?");
    EXPECT_EQ(t.lines, (std::vector<std::string>{"\"Sem título\" tem alterações que não foram salvas.",
                                                 "Se não salvar antes de fechar a imagem, elas serão perdidas."}));
    EXPECT_EQ(t.save_button, "Salvar");

    // A second layer on a page never kept in a layered file puts the layers at risk, and this
    // outranks the plain text about changes: heading and button both switch to saving the layers.
    app->doc.layers.push_back(test::pixel_layer(app->doc.new_layer_id(), test::solid(4, 4, {})));
    t = save_prompt_text(*app);
    EXPECT_TRUE(t.layers_at_risk);
    EXPECT_EQ(t.heading, "Salvar as camadas?");
    EXPECT_EQ(t.save_button, "Salvar em .psd");
}

TEST(SavePrompt, HeadingInTheHeadingStyle) {
    test::HeadlessContext ui;
    TempDir dir;
    auto app = test::state_in(dir);
    give_page(*app, 4, 4);
    test::edit(*app);
    FrameContext fx;
    // The "S" that both headings and the lines below them begin with.
    const auto drew_s_in = [](const ImFont* font) { return test::drew_glyph("salvar_alteracoes", font, 'S'); };
    const ImFont* heading = styled_font(*ImGui::GetIO().Fonts, true, false, false);
    ASSERT_TRUE(heading);
    // Both passes share one state: the first has a single layer, and the second adds another to
    // reach the other heading.
    for (const bool two_layers : {false, true}) {
        if (two_layers) app->doc.layers.push_back(test::pixel_layer(app->doc.new_layer_id(), test::solid(4, 4, {})));
        app->pending_action = close_action();
        ASSERT_EQ(save_prompt_text(*app).layers_at_risk, two_layers);
        for (int i = 0; i < 2; ++i) {  // an auto-sized window shows from its second frame
            ImGui::NewFrame();
            save_changes_prompt(*app, fx);
            ImGui::Render();
        }
        // Heading and lines both begin with "S", so each font is checked by itself; drawing
        // everything in one font would fail one of the two checks.
        EXPECT_TRUE(drew_s_in(heading)) << "the heading, layers at risk: " << two_layers;
        EXPECT_TRUE(drew_s_in(ImGui::GetIO().Fonts->Fonts[0])) << "the lines, in the body text";
    }
}

TEST(DocumentActions, CloseWaitsForThePromptOnlyWithWorkAtRisk) {
    TempDir dir;
    auto app = test::state_in(dir);
    FrameContext fx;
    // No edit follows, so the revision still equals the baseline and the close needs no prompt.
    give_page(*app, 4, 4, "/f/a.png");
    request_document_action(*app, close_action(), fx);
    EXPECT_EQ(app->doc.width, 0u) << "nothing to lose: closed at once";
    EXPECT_EQ(app->status_text, "Imagem fechada.");
    EXPECT_EQ(app->docs.size(), 1u) << "the last document is emptied in place";
    EXPECT_FALSE(app->doc_path);

    const auto copy = changed_document(*app, "b.png");
    request_document_action(*app, close_action(), fx);
    ASSERT_TRUE(app->pending_action);
    EXPECT_EQ(app->doc.width, 6u);
    // Cancel drops only the waiting action; the page and its autosave copy stay, so the same
    // request can be made again below.
    answer_save_prompt(*app, SaveAnswer::Cancel, fx);
    EXPECT_FALSE(app->pending_action);
    EXPECT_EQ(app->doc.width, 6u);
    EXPECT_TRUE(std::filesystem::exists(copy));

    request_document_action(*app, close_action(), fx);
    answer_save_prompt(*app, SaveAnswer::DontSave, fx);
    EXPECT_EQ(app->doc.width, 0u);
    EXPECT_FALSE(std::filesystem::exists(copy)) << "giving up the changes deletes the copy";
    EXPECT_TRUE(app->doc.undo.empty());
}

TEST(DocumentActions, SaveAtThePromptClosesOnlyOnceTheFileIsWritten) {
    TempDir dir;
    auto app = test::state_in(dir);
    FrameContext fx;
    changed_document(*app, "b.png");
    // Puts the state where an open save dialog would: a flow that saves as psd and carries the
    // close to run once the file is written.
    auto save_flow = [&] {
        FileDialogFlow flow;
        flow.kind = FileDialogFlow::Kind::Save;
        flow.save = PendingSave{"psd", close_action()};
        app->files.dialog = flow;
    };
    save_flow();
    // An answer without a path means cancelled. The close it carried must go too, or the document
    // would be lost unsaved.
    take_dialog_answer(*app, platform::FileDialogAnswer{}, fx);  // the dialog was cancelled
    EXPECT_EQ(app->doc.width, 6u);
    EXPECT_FALSE(app->files.dialog);
    EXPECT_FALSE(app->pending_action);

    save_flow();
    // The chosen name has no extension; the format's ".psd" is added to it.
    take_dialog_answer(*app, platform::FileDialogAnswer{dir.path / "desenho"}, fx);
    EXPECT_TRUE(std::filesystem::exists(dir.path / "desenho.psd"));
    EXPECT_EQ(app->doc.width, 0u) << "saved, then closed";

    // An existing target asks first.
    changed_document(*app, "c.png");
    save_flow();
    // The file exists from the save above, so nothing is written or closed until the overwrite
    // question is answered.
    take_dialog_answer(*app, platform::FileDialogAnswer{dir.path / "desenho.psd"}, fx);
    ASSERT_TRUE(app->files.overwrite);
    EXPECT_EQ(app->doc.width, 6u);
    answer_overwrite(*app, true, fx);
    EXPECT_FALSE(app->files.overwrite);
    EXPECT_EQ(app->doc.width, 0u);
}

TEST(DocumentActions, QuitAsksAboutEachChangedDocument) {
    TempDir dir;
    auto app = test::state_in(dir);
    FrameContext fx;
    const auto first = changed_document(*app, "a.png");
    new_document_tab(*app);
    give_page(*app, 4, 4, "/f/clean.png");
    // The tabs are now a (0, changed), clean (1) and b (2, changed and current).
    const auto second = changed_document(*app, "b.png");
    ASSERT_EQ(app->docs.size(), 3u);

    request_document_action(*app, DocumentAction::quit(), fx);
    ASSERT_TRUE(app->pending_action);
    // The current document is asked about first, which spares a switch.
    EXPECT_EQ(app->current_doc, 2u);
    answer_save_prompt(*app, SaveAnswer::DontSave, fx);
    EXPECT_EQ(app->current_doc, 0u) << "on to the other changed document";
    ASSERT_TRUE(app->pending_action);
    // The close request has to wait for the last changed document; setting it now would quit with
    // a.png unasked.
    EXPECT_FALSE(fx.requests.close);
    EXPECT_FALSE(std::filesystem::exists(second));
    EXPECT_FALSE(has_autosave_copy(app->docs[2]->autosave)) << "a given-up document gets no new copy when parked";
    answer_save_prompt(*app, SaveAnswer::DontSave, fx);
    EXPECT_TRUE(fx.requests.close);
    EXPECT_TRUE(app->close_confirmed);
    EXPECT_FALSE(std::filesystem::exists(first));
}

TEST(DocumentActions, CancelDuringQuitKeepsEveryDocumentProtected) {
    TempDir dir;
    auto app = test::state_in(dir);
    FrameContext fx;
    changed_document(*app, "a.png");
    changed_document(*app, "b.png");
    request_document_action(*app, DocumentAction::quit(), fx);
    answer_save_prompt(*app, SaveAnswer::DontSave, fx);  // b given up, then a asks
    ASSERT_EQ(app->current_doc, 0u);
    // Cancelling calls off the whole quit, including the answer already given for b: its dismissed
    // mark is cleared and its copy made again, or b's changes would have no protection while the
    // program runs on.
    answer_save_prompt(*app, SaveAnswer::Cancel, fx);
    EXPECT_FALSE(fx.requests.close);
    EXPECT_FALSE(app->changes_dismissed);
    ASSERT_TRUE(app->docs[1]);
    EXPECT_FALSE(app->docs[1]->changes_dismissed);
    EXPECT_TRUE(has_autosave_copy(app->docs[1]->autosave)) << "b has a copy again";
    EXPECT_NE(session_text(*app).find("b.bwnb"), std::string::npos);

    // Quit with an unchanged current document switches to the changed one.
    switch_document_tab(*app, 1);
    // Makes b count as unchanged without saving it, since its revision now equals its baseline.
    app->baseline_revision = app->doc.revision;
    request_document_action(*app, DocumentAction::quit(), fx);
    EXPECT_TRUE(app->pending_action);
    EXPECT_EQ(app->current_doc, 0u);
}

TEST(DocumentActions, ClosingAMiddleTabKeepsTheOthersInOrder) {
    TempDir dir;
    auto app = test::state_in(dir);
    test::open_tabs(*app, {"/f/a.png", "/f/b.png", "/f/c.png"});
    switch_document_tab(*app, 1);
    // Closes directly, without a prompt. With other tabs open the tab is removed, not emptied in
    // place, and c moves from position 2 to 1 and becomes current.
    close_current_image(*app);
    EXPECT_EQ(app->docs.size(), 2u);
    EXPECT_EQ(app->doc_path, std::filesystem::path("/f/c.png"));
}

}  // namespace
}  // namespace bw
