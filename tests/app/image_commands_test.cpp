/*
 * Runs the commands that turn, mirror and resize a whole image on a small two-layer page, then
 * reads the result back from the document and the app state. An accepted command leaves one undo
 * step, a status message with the time passed in, and no selection. Undo is then used to show that
 * the page size and the selection return together.
 */
#include "app/commands/image_commands.h"

#include <gtest/gtest.h>

#include "app/commands/undo_commands.h"
#include "core/model/undo_history.h"
#include "drawing_fixtures.h"

namespace bw {
namespace {

using testing::pixel_of;
using testing::rect_selection;
using testing::state_with_layers;

constexpr Rgba kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};

// A 300 × 200 page: a red background and a 10 × 20 blue layer at the top-left corner.
std::unique_ptr<AppState> page() {
    auto app = state_with_layers(300, 200, {{"Fundo", kRed}, {"Azul", kBlue, 10, 20, 0, 0}});
    // Off at the start, so that a command which turns it on can be told from one which leaves it
    // alone.
    app->fit_view = false;
    return app;
}

TEST(TurnImage, TurnsAndMirrorsWithTheirMessagesAndFit) {
    struct Case {
        TurnKind kind;
        uint32_t w, h;
        int32_t x, y;  // the blue layer's new place
        bool fit;
        const char* status;
    };
    // The blue layer is 10 × 20 at (0, 0) on a 300 × 200 page. Turned right, its left edge is 200
    // - 20 = 180; turned left, its top is 300 - 10 = 290. Mirroring keeps the page size, so the
    // view is not fitted again.
    const Case cases[] = {
        {TurnKind::RotateRight, 200, 300, 180, 0, true, "Imagem girada 90° à direita."},
        {TurnKind::RotateLeft, 200, 300, 0, 290, true, "Imagem girada 90° à esquerda."},
        {TurnKind::MirrorHorizontal, 300, 200, 290, 0, false, "Imagem espelhada na horizontal."},
        {TurnKind::MirrorVertical, 300, 200, 0, 180, false, "Imagem espelhada na vertical."},
    };
    for (const Case& c : cases) {
        auto app = page();
        turn_image(*app, c.kind, 2.0);
        const Document& doc = app->doc;
        EXPECT_EQ(doc.width, c.w) << c.status;
        EXPECT_EQ(doc.height, c.h) << c.status;
        const PixelContent& blue = *doc.layers[1].pixels();
        EXPECT_EQ(blue.x, c.x) << c.status;
        EXPECT_EQ(blue.y, c.y) << c.status;
        EXPECT_EQ(app->fit_view, c.fit) << c.status;
        EXPECT_EQ(app->status_text, c.status);
        EXPECT_EQ(app->status_time, 2.0);
        EXPECT_EQ(doc.undo.size(), 1u) << c.status;
    }
}

TEST(TurnImage, TheSelectionGoesAndComesBackWithUndo) {
    auto app = page();
    app->doc.selection = rect_selection(300, 200, 5, 5, 50, 50);
    // Cleared first, so that a value found after the turn could only come from the turn itself.
    app->doc.previous_selection.reset();
    app->colour_click_history = {ColourClick::Select};
    app->layer_transform = LayerTransform{};
    app->gesture.shape = PendingShape{};
    turn_image(*app, TurnKind::RotateRight, 0);
    EXPECT_FALSE(app->doc.selection);
    EXPECT_FALSE(app->doc.previous_selection) << "not kept as the previous selection";
    EXPECT_TRUE(app->colour_click_history.empty());
    EXPECT_FALSE(app->layer_transform) << "a transform in progress ends";
    EXPECT_FALSE(app->gesture.shape);
    undo_step(*app);
    EXPECT_EQ(app->doc.width, 300u);
    ASSERT_TRUE(app->doc.selection);
    EXPECT_EQ(app->doc.selection->x1, 50);
}

TEST(TurnImage, AnEmptyPageStaysAsItIs) {
    auto app = make_app_state(default_preferences());
    turn_image(*app, TurnKind::RotateLeft, 0);
    EXPECT_TRUE(app->doc.undo.empty());
    EXPECT_TRUE(app->status_text.empty());
}

TEST(ApplyImageResize, ResizesAsOneUndoStepAndReportsTheSize) {
    auto app = page();
    app->doc.selection = rect_selection(300, 200, 5, 5, 50, 50);
    apply_image_resize(*app, 150, 100, ResizeFilter::Bilinear, 4.0);
    Document& doc = app->doc;
    EXPECT_EQ(doc.width, 150u);
    EXPECT_EQ(doc.height, 100u);
    EXPECT_EQ(doc.layers[1].pixels()->pixels->width, 5u);
    EXPECT_FALSE(doc.selection) << "the selection no longer fits";
    EXPECT_TRUE(app->fit_view);
    EXPECT_EQ(app->status_text, "Imagem redimensionada para 150 × 100.");
    EXPECT_EQ(app->status_time, 4.0);

    // A second resize, then one undo: the first resized state.
    apply_image_resize(*app, 600, 400, ResizeFilter::Auto, 5.0);
    // Steps come back newest first: 600 wide, then 150, then 300. `doc` refers to the app's own
    // document, so it shows each state.
    undo_step(*app);
    EXPECT_EQ(doc.width, 150u);
    undo_step(*app);
    EXPECT_EQ(doc.width, 300u);
    ASSERT_TRUE(doc.selection) << "undo brings the selection back";
    // The last pixel of the 300 × 200 page.
    EXPECT_EQ(pixel_of(*doc.layers[0].pixels()->pixels, 299, 199), kRed);
}

TEST(ApplyImageResize, ARefusedSizeChangesNothing) {
    auto app = page();
    push_undo_snapshot(app->doc);
    apply_undo(app->doc);  // one redo step to keep
    const uint64_t revision = app->doc.revision;
    // 16384 × 7325 is 120,012,800 pixels, just over 120 million; one row less would be under it.
    // The refusal has to come before the undo snapshot, or the undo list would not stay empty.
    apply_image_resize(*app, 16384, 7325, ResizeFilter::Auto, 1.0);
    EXPECT_EQ(app->status_text, "tamanho fora do limite (16384 px por lado)");
    EXPECT_EQ(app->doc.width, 300u);
    EXPECT_TRUE(app->doc.undo.empty());
    EXPECT_EQ(app->doc.redo.size(), 1u);
    EXPECT_EQ(app->doc.revision, revision);
}

}  // namespace
}  // namespace bw
