// The Selection menu's commands and the erasing of the selected pixels.
#include "app/commands/selection_commands.h"

#include <gtest/gtest.h>

#include "app/commands/undo_commands.h"
#include "canvas_fakes.h"
#include "core/render/layer_ops.h"

namespace bw {
namespace {

// GoogleTest builds this fixture anew for each test, so the undo counts below start from a fresh
// 200 × 100 page. The reference doc points into *app, so it has to be declared after app: members
// are initialised in the order of their declaration.
struct SelectionCommands : ::testing::Test {
    std::unique_ptr<AppState> app = test::page_state(200, 100);
    Document& doc = app->doc;

    // Selects the columns x0 to x1 - 1 and the rows y0 to y1 - 1. Nothing here clips to the page,
    // so the rectangle must lie inside it or the writes leave the mask. A value below 255 makes a
    // partly selected area.
    void select_rect(int x0, int y0, int x1, int y1, uint8_t value = 255) {
        // One byte per pixel, row after row. The width is widened to size_t first so that the
        // product is not computed in 32 bits.
        std::vector<uint8_t> m(size_t{doc.width} * doc.height, 0);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) m[size_t(y) * doc.width + x] = value;
        set_selection_from_mask(doc, std::move(m), doc.width, doc.height);
    }
    // Flushes the waiting message before reading it. The texts of restore_previous_selection are
    // read this way, while the other tests read status_text directly.
    std::string status() {
        flush_pending_status(*app, 0);
        return app->status_text;
    }
};

TEST_F(SelectionCommands, SelectAllSaysSoEvenTheSecondTimeButRecordsOnce) {
    select_all(*app, 1.0);
    ASSERT_TRUE(doc.selection);
    EXPECT_EQ(doc.selection->x1, 200);
    EXPECT_EQ(app->status_text, "Imagem inteira selecionada.");
    // Without this the next check would pass on the text left by the first call.
    app->status_text.clear();
    select_all(*app, 2.0);
    EXPECT_EQ(app->status_text, "Imagem inteira selecionada.");
    EXPECT_EQ(doc.undo.size(), 1u);

    // A state without a page: the command neither selects nor says anything.
    auto empty = make_app_state(default_preferences());
    select_all(*empty, 1.0);
    EXPECT_FALSE(empty->doc.selection);
    EXPECT_TRUE(empty->status_text.empty());
}

TEST_F(SelectionCommands, InvertingTheWholePageLeavesNothingAndUndoBringsItBack) {
    invert_selection(*app, 0);
    EXPECT_EQ(app->status_text, "Não há seleção para inverter.");
    select_all(*app, 0);
    // The inverse of a full mask has no selected pixel, and that is kept as no selection at all,
    // not as an empty mask.
    invert_selection(*app, 0);
    EXPECT_FALSE(doc.selection);
    EXPECT_EQ(app->status_text, "A seleção era a imagem inteira: invertida, não sobra nada.");
    // Takes back the inversion alone, so the selection made by select_all is there again.
    undo_step(*app);
    ASSERT_TRUE(doc.selection);
    EXPECT_EQ(doc.selection->x1, 200);
}

TEST_F(SelectionCommands, InvertingASoftSelectionMakesItHard) {
    // The pixels get 100 of 255. A plain 255 - value would leave 155 in them; the check at (15,
    // 15) wants 0, so any partly selected pixel counts as selected when inverting.
    select_rect(10, 10, 20, 20, 100);
    invert_selection(*app, 0);
    ASSERT_TRUE(doc.selection);
    EXPECT_EQ(app->status_text, "Seleção invertida.");
    EXPECT_EQ(doc.selection->at(15, 15), 0);
    EXPECT_EQ(doc.selection->at(5, 5), 255);
}

TEST_F(SelectionCommands, ReselectKeepsTheDeselectedSelectionUntilTheNextDeselect) {
    select_rect(10, 10, 20, 20);
    deselect_with_undo(*app);
    // Restoring leaves previous_selection in place, and deselecting stores the same rectangle
    // again, so the rounds can go on without end.
    for (int round = 0; round < 3; ++round) {
        restore_previous_selection(*app, 0);
        ASSERT_TRUE(doc.selection) << round;
        EXPECT_EQ(doc.selection->x0, 10) << round;
        EXPECT_EQ(status(), "Seleção anterior de volta.") << round;
        ASSERT_TRUE(doc.previous_selection) << "still there for the next time, round " << round;
        deselect_with_undo(*app);
    }
    // The rounds have recorded steps of their own, so the two restores are measured against this
    // count.
    const size_t steps = doc.undo.size();
    restore_previous_selection(*app, 0);
    restore_previous_selection(*app, 0);
    EXPECT_EQ(doc.undo.size(), steps + 1) << "the second restore changes nothing";

    // Another selection in between does not take its place; the next deselect does.
    select_rect(50, 50, 60, 60);
    // Column 10 and not 50 comes back, because making a selection does not touch
    // previous_selection.
    restore_previous_selection(*app, 0);
    EXPECT_EQ(doc.selection->x0, 10);
    undo_step(*app);
    EXPECT_EQ(doc.selection->x0, 50) << "undo brings back the one it replaced";
    // This deselect puts the rectangle at 50 in the place of the one at 10.
    deselect_with_undo(*app);
    restore_previous_selection(*app, 0);
    EXPECT_EQ(doc.selection->x0, 50);

    // A previous selection of another page size is forgotten.
    deselect_with_undo(*app);
    // The stored mask was made for 200 columns and no longer fits the page. The restore then drops
    // it instead of applying it.
    doc.width = 150;
    restore_previous_selection(*app, 0);
    EXPECT_EQ(status(), "Não há seleção anterior.");
    EXPECT_FALSE(doc.previous_selection);
    EXPECT_FALSE(doc.selection);
}

TEST_F(SelectionCommands, CroppingMovesTheLayersAndKeepsTheirPixels) {
    crop_to_selection(*app, 0);
    EXPECT_EQ(doc.width, 200u) << "no selection: nothing";
    EXPECT_TRUE(doc.undo.empty());
    Layer shape;
    shape.id = doc.new_layer_id();
    // The first corner (15, 25) less the crop's origin (10, 20) gives the (5, 5) expected below.
    shape.content = ShapeObject{Tool::Rectangle, {15, 25}, {40, 60}};
    doc.layers.push_back(shape);
    select_rect(10, 20, 110, 70);
    crop_to_selection(*app, 0);
    EXPECT_EQ(doc.width, 100u);
    EXPECT_EQ(doc.height, 50u);
    // The layer moves by minus the crop's origin while its buffer stays 200 wide, so the pixels
    // outside the new page are still there.
    EXPECT_EQ(doc.layers[0].pixels()->x, -10);
    EXPECT_EQ(doc.layers[0].pixels()->y, -20);
    EXPECT_EQ(doc.layers[0].pixels()->pixels->width, 200u);
    EXPECT_EQ(doc.layers[1].shape()->a, (PointF{5, 5}));
    // Both masks were measured on the old 200 × 100 page, so neither may outlive the crop.
    EXPECT_FALSE(doc.selection);
    EXPECT_FALSE(doc.previous_selection);
    EXPECT_TRUE(app->fit_view);
    EXPECT_EQ(app->status_text, "Imagem cortada na seleção: 100 × 50.");
    undo_step(*app);
    // Page size and selection come back with one undo step.
    EXPECT_EQ(doc.width, 200u);
    EXPECT_TRUE(doc.selection);
}

TEST_F(SelectionCommands, LayerContentIsTheLayersVisiblePixelsInsideThePage) {
    PixelBuffer px(50, 10);
    // Row 5 alone gets alpha, so the selection must start at y 5 and not at the layer's top.
    for (uint32_t x = 0; x < 50; ++x) px.pixel(x, 5)[3] = 255;
    // At x 180 the 50 columns would reach to 230, past the page's 200.
    doc.layers[0].content = PixelContent{SharedPixels(std::move(px)), std::nullopt, std::nullopt, 180, 0};
    select_layer_content(*app, 0);
    ASSERT_TRUE(doc.selection);
    EXPECT_EQ(doc.selection->x0, 180);
    EXPECT_EQ(doc.selection->x1, 200) << "cut at the page";
    EXPECT_EQ(doc.selection->y0, 5);
    EXPECT_EQ(app->status_text, "Conteúdo da camada selecionado.");
    select_layer_content(*app, 0);
    EXPECT_EQ(doc.undo.size(), 1u) << "twice records one step";

    // A layer with nothing visible also removes the selection made before, where the call could
    // have left it standing.
    doc.layers[0].content = PixelContent{SharedPixels(PixelBuffer(5, 5)), std::nullopt, std::nullopt, 0, 0};
    select_layer_content(*app, 0);
    EXPECT_FALSE(doc.selection);
    EXPECT_EQ(app->status_text, "A camada não tem pixels visíveis.");
    doc.current_layer.reset();
    select_layer_content(*app, 0);
    EXPECT_EQ(app->status_text, "Selecione uma camada.");
}

TEST_F(SelectionCommands, ErasingClearsTheSelectedPixelsOfTheCurrentLayer) {
    select_rect(10, 10, 20, 20, 1);  // barely selected still clears completely
    // Keeps a handle on the buffer from before the erasing. It must still show alpha 255
    // afterwards, which holds only if the command writes into another buffer.
    const SharedPixels before = doc.layers[0].pixels()->pixels;
    erase_selection_content(*app, 5.0);
    // Read again after the command, since the layer now holds a different buffer from the one in
    // before.
    const PixelBuffer& px = *doc.layers[0].pixels()->pixels;
    EXPECT_EQ(px.pixel(15, 15)[3], 0);
    EXPECT_EQ(px.pixel(15, 15)[0], 255) << "the colour stays";
    EXPECT_EQ(px.pixel(25, 15)[3], 255);
    EXPECT_EQ(before->pixel(15, 15)[3], 255) << "the undo step keeps the old pixels";
    EXPECT_EQ(app->status_text, "Conteúdo da seleção apagado.");
    undo_step(*app);
    EXPECT_EQ(doc.layers[0].pixels()->pixels->pixel(15, 15)[3], 255);
}

}  // namespace
}  // namespace bw
