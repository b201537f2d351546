/*
 * Checks how open documents are parked and brought back as tabs. The current document lives in the
 * application state itself, and its slot in docs is null; switching moves it into its slot and
 * takes the chosen one out. The tests therefore read the current document through app->doc and a
 * parked one through its slot. The tab titles are checked too, with their mark for unsaved work.
 */
#include "app/documents/document_tabs.h"

#include <gtest/gtest.h>

#include "app/documents/autosave.h"
#include "app/panels/tabs_bar.h"
#include "app/document_fixtures.h"

namespace bw {
namespace {

using test::give_page;

std::vector<std::string> titles(const AppState& app) {
    std::vector<std::string> out;
    // The " *" is added here to show the current tab; the "•" for unsaved work comes from
    // tab_labels().
    for (const TabLabel& t : tab_labels(app)) out.push_back(t.title + (t.current ? " *" : ""));
    return out;
}

TEST(DocumentTabs, TheEmptyStartDocumentIsReusedThenTabsAreAddedAtTheEnd) {
    TempDir dir;
    auto app = test::state_in(dir);
    new_document_tab(*app);
    EXPECT_EQ(app->docs.size(), 1u) << "a document without a page is used as the new one";
    give_page(*app, 10, 10, "/f/um.png");
    new_document_tab(*app);
    give_page(*app, 20, 20, "/f/dois.png");
    new_document_tab(*app);
    ASSERT_EQ(app->docs.size(), 3u);
    EXPECT_EQ(app->current_doc, 2u);
    EXPECT_EQ(app->doc.width, 0u);
    EXPECT_TRUE(app->fit_view);
    EXPECT_EQ(titles(*app), (std::vector<std::string>{"um.png", "dois.png", "Sem título *"}));
}

TEST(DocumentTabs, EachDocumentKeepsItsViewSelectionAndFile) {
    TempDir dir;
    auto app = test::state_in(dir);
    give_page(*app, 10, 10, "/f/um.png");
    // Zoom, pan and fit are set by hand so that their return after the switch shows they were kept
    // with this document.
    app->view_zoom = 3.0f;
    app->view_pan = {12, 34};
    app->fit_view = false;
    app->doc.current_layer = app->doc.layers[0].id;
    new_document_tab(*app);
    give_page(*app, 20, 20, "/f/dois.png");
    app->resize_dialog = ResizeDialogState{};
    app->new_image_dialog = NewImageDialogState{};

    switch_document_tab(*app, 0);
    EXPECT_EQ(app->current_doc, 0u);
    EXPECT_EQ(app->doc.width, 10u);
    EXPECT_EQ(app->doc_path, std::filesystem::path("/f/um.png"));
    EXPECT_EQ(app->view_zoom, 3.0f);
    EXPECT_EQ(app->view_pan, (PointF{12, 34}));
    EXPECT_FALSE(app->fit_view);
    EXPECT_EQ(app->doc.current_layer, app->doc.layers[0].id);
    EXPECT_FALSE(app->resize_dialog) << "a dialog about the other document closes";
    EXPECT_TRUE(app->new_image_dialog) << "the New image dialog belongs to the program";
    ASSERT_TRUE(app->docs[1]);
    EXPECT_EQ(app->docs[1]->doc.width, 20u);
    // The slot of the current document is null, and dereferencing it would crash; its data is in
    // app->doc.
    EXPECT_FALSE(app->docs[0]);

    const uint64_t before = app->doc.revision;
    switch_document_tab(*app, 0);
    // Switching to the current tab, or to position 7 when there are two, changes nothing.
    switch_document_tab(*app, 7);
    EXPECT_EQ(app->current_doc, 0u);
    EXPECT_EQ(app->doc.revision, before);
}

TEST(DocumentTabs, RemovingTheCurrentTabMakesTheNextOneCurrent) {
    struct Case {
        size_t remove;
        size_t now_current;
        const char* now_file;
    };
    // Removing b at 1 moves c into position 1. Removing c, the last, leaves nothing to its right,
    // so b at 1 becomes current. Removing a moves b to 0.
    for (const Case c : {Case{1, 1, "/f/c.png"}, Case{2, 1, "/f/b.png"}, Case{0, 0, "/f/b.png"}}) {
        TempDir dir;
        auto app = test::state_in(dir);
        test::open_tabs(*app, {"/f/a.png", "/f/b.png", "/f/c.png"});
        switch_document_tab(*app, c.remove);
        remove_current_tab(*app);
        EXPECT_EQ(app->docs.size(), 2u);
        EXPECT_EQ(app->current_doc, c.now_current) << c.remove;
        EXPECT_EQ(app->doc_path, std::filesystem::path(c.now_file)) << c.remove;
        EXPECT_FALSE(app->docs[app->current_doc]);
    }
}

TEST(DocumentTabs, TitlesMarkUnsavedWork) {
    TempDir dir;
    auto app = test::state_in(dir);
    give_page(*app, 4, 4, "/fotos/foto.png");
    new_document_tab(*app);
    give_page(*app, 4, 4);
    test::edit(*app);
    EXPECT_EQ(titles(*app), (std::vector<std::string>{"foto.png", "Sem título • *"}));
    switch_document_tab(*app, 0);
    // Two layers, unchanged since the document was opened from a PNG.
    app->doc.layers.push_back(test::pixel_layer(app->doc.new_layer_id(), test::solid(2, 2, {0, 0, 0, 255})));
    // Takes the two layers as the opened state, so the mark checked next comes from having layers
    // no layered file holds, not from a change.
    app->baseline_layers_hash = layer_stack_hash(app->doc);
    EXPECT_EQ(titles(*app)[0], "foto.png • *") << "two layers never kept in a layered file";
    // A fingerprint equal to the present layer hash means this very stack was kept in a layered
    // file, which removes the mark.
    app->layered_save_fingerprint = layer_stack_hash(app->doc);
    EXPECT_EQ(titles(*app)[0], "foto.png *");
}

}  // namespace
}  // namespace bw
