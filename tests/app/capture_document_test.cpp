/*
 * Checks how a finished capture enters a document and how the page may then grow to hold it. A
 * capture put into an empty document sets the page size; a later one becomes a further layer and
 * leaves the page alone. If it is larger than the page on some side, the answer carries a size
 * prompt, and enlarging is a separate call. Each change that takes effect adds one undo step.
 */
#include "app/capture/capture_document.h"

#include <gtest/gtest.h>

#include "capture_fakes.h"

namespace bw {
namespace {

TEST(CaptureDocument, IntoAnEmptyDocumentItBecomesTheImage) {
    Document doc;
    const CaptureAdded r = add_capture_to_document(doc, test::solid_image(30, 20, 1, 2, 3), "Tela Cheia");
    EXPECT_TRUE(r.new_image);
    EXPECT_FALSE(r.size_prompt) << "the page has just taken the capture's size";
    EXPECT_EQ(r.status, "Captura 30×20 aberta como nova imagem.");
    EXPECT_EQ(doc.width, 30u);
    EXPECT_EQ(doc.height, 20u);
    ASSERT_EQ(doc.layers.size(), 1u);
    EXPECT_EQ(doc.layers[0].name, "Tela Cheia (1)");
    EXPECT_EQ(doc.current_layer, doc.layers[0].id);
    EXPECT_EQ(doc.undo.size(), 1u);
}

TEST(CaptureDocument, IntoAPageItIsNumberedAndMayAskAboutTheSize) {
    Document doc;
    add_capture_to_document(doc, test::solid_image(30, 20, 1, 2, 3), "Janela");
    // 40 × 10 on a 30 × 20 page is too wide though not too high, and one side is enough for the
    // prompt.
    CaptureAdded r = add_capture_to_document(doc, test::solid_image(40, 10, 4, 5, 6), "Janela");
    EXPECT_FALSE(r.new_image);
    EXPECT_EQ(r.status, "Janela (2) (40×10) adicionada como camada.");
    ASSERT_TRUE(r.size_prompt);
    EXPECT_EQ(r.size_prompt->capture_width, 40u);
    EXPECT_TRUE(r.size_prompt->fit);
    EXPECT_FALSE(r.size_prompt->enlarge);
    ASSERT_EQ(doc.layers.size(), 2u);
    EXPECT_EQ(doc.layers[1].name, "Janela (2)");
    EXPECT_EQ(doc.current_layer, doc.layers[1].id);
    EXPECT_NE(doc.layers[0].id, doc.layers[1].id);
    EXPECT_EQ(doc.width, 30u) << "the page keeps its size until the user asks";

    // Only the width grows for a capture that is wider but not higher.
    EXPECT_EQ(enlarge_page_for_capture(doc, 40, 10), "Imagem aumentada para 40×20.");
    EXPECT_EQ(doc.width, 40u);
    EXPECT_EQ(doc.height, 20u);
    // The page already holds 40 × 10, so the call reports nothing and adds no undo step.
    EXPECT_FALSE(enlarge_page_for_capture(doc, 40, 10));
    // Two captures and one enlargement.
    EXPECT_EQ(doc.undo.size(), 3u);

    // 5 × 5 fits the page, so there is nothing to ask.
    r = add_capture_to_document(doc, test::solid_image(5, 5, 0, 0, 0), "Janela");
    EXPECT_FALSE(r.size_prompt);
    // Three captures are in, so the next name is number 4.
    EXPECT_EQ(capture_layer_name(doc, "Janela"), "Janela (4)");
}

}  // namespace
}  // namespace bw
