/*
 * Runs the layer commands on tiny documents and checks the layer order, the pixels, the current
 * layer, the tool, the status text and the undo list they leave. Most tests build a page, choose a
 * current layer by name, run one command and compare names from the bottom up. Pixel checks use
 * coordinates inside a layer's own buffer, so a layer's x and y must be taken off a page position
 * first. Refused commands are checked for leaving the undo list as it was.
 */
#include "app/commands/layer_commands.h"

#include <gtest/gtest.h>

#include "core/model/undo_history.h"
#include "core/render/ink_paint.h"
#include "drawing_fixtures.h"

namespace bw {
namespace {

using testing::id_of;
using testing::layer_names;
using testing::pixel_of;
using testing::rect_selection;
using testing::state_with_layers;

// kClear is zero in all four channels, which tells a pixel never painted from an erased one:
// erasing keeps the colour and takes away only the alpha.
constexpr Rgba kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255}, kClear{0, 0, 0, 0};
constexpr Rgba kHalfBlue{0, 0, 255, 128};

// The name must exist and the layer must hold pixels, since neither pointer is checked. The
// reference points into the document, so fetch it again after a command that changes the layers.
const PixelContent& pixels_of(const AppState& app, const std::string& name) {
    return *app.doc.find_layer(id_of(app, name))->pixels();
}

// Three layers A (red, bottom), B (a 2 × 2 blue square at (1, 1)) and C (green, top).
std::unique_ptr<AppState> abc() {
    // Layers are listed from the bottom up, and one given no size covers the page. No layer is
    // current yet; the tests that need one set it, and those that check refusals rely on it being
    // unset.
    return state_with_layers(6, 4, {{"A", kRed}, {"B", kBlue, 2, 2, 1, 1}, {"C", kGreen}});
}

// B's square lies at (1, 1) on the page, so in A, which starts at the page's corner, blue shows at
// (1, 1) and red stays at (0, 0). The layer above the merged pair, C, becomes current, and the
// tool goes from Line to Move.
TEST(MergeDown, MergesTheCurrentLayerIntoTheOneBelowAndSelectsTheOneAbove) {
    auto app = abc();
    app->doc.current_layer = id_of(*app, "B");
    app->current_tool = Tool::Line;
    merge_down(*app, 3.0);
    EXPECT_EQ(layer_names(*app), (std::vector<std::string>{"A", "C"}));
    const PixelContent& a = pixels_of(*app, "A");
    EXPECT_EQ(a.pixels->width, 6u);
    EXPECT_EQ(pixel_of(*a.pixels, 1, 1), kBlue);
    EXPECT_EQ(pixel_of(*a.pixels, 0, 0), kRed);
    EXPECT_EQ(app->doc.current_layer, id_of(*app, "C"));
    EXPECT_EQ(app->current_tool, Tool::Move);
    EXPECT_EQ(app->status_text, "Camada mesclada em \"A\".");
    EXPECT_EQ(app->status_time, 3.0);
    ASSERT_EQ(app->doc.undo.size(), 1u);
    // One undo brings back all three layers, so the merge and the removal of B belong to the same
    // step.
    ASSERT_TRUE(apply_undo(app->doc));
    EXPECT_EQ(layer_names(*app), (std::vector<std::string>{"A", "B", "C"}));
}

// A two-layer merge crops its result to what is visible. With the lower layer hidden only the 2 ×
// 2 square at (1, 1) is left, and its first pixel is blue. When nothing shows, a 1 × 1 clear pixel
// remains, so the layer still has a buffer.
TEST(MergeDown, TheResultIsCroppedVisibleAndOpaque) {
    struct Case {
        const char* what;
        Rgba lower, upper;
        bool lower_visible;
        uint32_t w, h;
        int32_t x, y;
        Rgba at_origin;
    };
    const Case cases[] = {
        {"a hidden lower layer adds nothing", kRed, kBlue, false, 2, 2, 1, 1, kBlue},
        {"a fully transparent result is one clear pixel", kClear, kClear, true, 1, 1, 0, 0, kClear},
    };
    for (const Case& c : cases) {
        auto app = state_with_layers(6, 4, {{"Lower", c.lower, 0, 0, 0, 0, c.lower_visible}, {"Upper", c.upper, 2, 2, 1, 1}});
        // A half-opaque lower layer shows that the result is reset to full opacity rather than
        // taking over the old setting.
        app->doc.layers[0].opacity = 0.5f;
        app->doc.current_layer = id_of(*app, "Upper");
        merge_down(*app, 0);
        ASSERT_EQ(layer_names(*app), std::vector<std::string>{"Lower"}) << c.what;
        const Layer& l = app->doc.layers[0];
        EXPECT_TRUE(l.visible) << c.what;
        EXPECT_EQ(l.opacity, 1.0f) << c.what;
        EXPECT_EQ(l.pixels()->pixels->width, c.w) << c.what;
        EXPECT_EQ(l.pixels()->pixels->height, c.h) << c.what;
        EXPECT_EQ(l.pixels()->x, c.x) << c.what;
        EXPECT_EQ(l.pixels()->y, c.y) << c.what;
        EXPECT_EQ(pixel_of(*l.pixels()->pixels, 0, 0), c.at_origin) << c.what;
        // With no layer above the pair, the merged layer itself becomes current.
        EXPECT_EQ(app->doc.current_layer, l.id) << c.what;
    }
}

// The two refusals have their own messages: no current layer, and a current layer that is already
// at the bottom. Both must return before the undo snapshot.
TEST(MergeDown, RefusesWithoutALayerOrAtTheBottom) {
    auto app = abc();
    merge_down(*app, 0);
    EXPECT_EQ(app->status_text, "Selecione a camada de cima para mesclar.");
    app->doc.current_layer = id_of(*app, "A");
    merge_down(*app, 0);
    EXPECT_EQ(app->status_text, "Não há camada abaixo para mesclar.");
    EXPECT_TRUE(app->doc.undo.empty());
    EXPECT_EQ(app->doc.layers.size(), 3u);
}

TEST(MergeDown, SeveralVisibleSelectedLayersMergeIntoTheBottomOneAtPageSize) {
    auto app = state_with_layers(6, 4, {{"A", kRed}, {"B", kBlue, 2, 2, 1, 1}, {"Hidden", kGreen, 0, 0, 0, 0, false},
                                        {"D", kGreen, 1, 1, 5, 3}});
    app->doc.current_layer = id_of(*app, "D");
    // The current layer counts as selected too, so with D current this set makes three selected
    // layers: B, Hidden and D.
    app->doc.selected_layers = {id_of(*app, "B"), id_of(*app, "Hidden")};
    merge_down(*app, 0);
    // Hidden is selected but not visible, so it is neither merged nor removed, and the message
    // counts two layers. D goes into B, the lowest visible one of the selection.
    EXPECT_EQ(layer_names(*app), (std::vector<std::string>{"A", "B", "Hidden"}));
    const PixelContent& b = pixels_of(*app, "B");
    // Unlike the two-layer merge this one is not cropped: B grows from 2 × 2 to the page's width
    // and moves to x 0, so its buffer positions are now page positions.
    EXPECT_EQ(b.pixels->width, 6u);
    EXPECT_EQ(b.x, 0);
    EXPECT_EQ(pixel_of(*b.pixels, 1, 1), kBlue);
    EXPECT_EQ(pixel_of(*b.pixels, 5, 3), kGreen);
    EXPECT_EQ(pixel_of(*b.pixels, 0, 0), kClear);
    EXPECT_EQ(app->doc.current_layer, id_of(*app, "B"));
    EXPECT_TRUE(app->doc.selected_layers.empty());
    EXPECT_EQ(app->status_text, "2 camadas mescladas em \"B\".");
    EXPECT_EQ(app->doc.undo.size(), 1u);
}

// The copy has its own id but the same pixel buffer as its source. Code that paints on either
// layer must therefore get its own buffer first, or both layers would change.
TEST(Duplicate, CopiesTheLayerAboveItSharingItsPixels) {
    auto app = abc();
    app->doc.layers[0].name = "Fundo";
    app->doc.current_layer = app->doc.layers[0].id;
    app->current_tool = Tool::Line;
    duplicate_layers(*app, 0);
    EXPECT_EQ(layer_names(*app), (std::vector<std::string>{"Fundo", "Fundo cópia", "B", "C"}));
    const Layer& copy = app->doc.layers[1];
    EXPECT_NE(copy.id, app->doc.layers[0].id);
    EXPECT_TRUE(copy.pixels()->pixels.same(app->doc.layers[0].pixels()->pixels));
    EXPECT_EQ(app->doc.current_layer, copy.id);
    EXPECT_EQ(app->current_tool, Tool::Move);
    EXPECT_EQ(app->status_text, "Camada duplicada: \"Fundo cópia\".");
    EXPECT_EQ(app->doc.undo.size(), 1u);
}

// The selection covers x and y from 0 up to but not including 2, at strength 128. Pixel (1, 1)
// thus goes from alpha 255 to 128, while (2, 2) lies outside and keeps its red with alpha 0.
TEST(Duplicate, WithASelectionCopiesTheSelectedPartAtItsStrength) {
    auto app = abc();
    app->doc.current_layer = id_of(*app, "A");
    app->doc.selection = rect_selection(6, 4, 0, 0, 2, 2, 128);
    duplicate_layers(*app, 0);
    EXPECT_EQ(layer_names(*app), (std::vector<std::string>{"A", "Seleção 1", "B", "C"}));
    const PixelContent& s = pixels_of(*app, "Seleção 1");
    EXPECT_EQ(pixel_of(*s.pixels, 1, 1), (Rgba{255, 0, 0, 128}));
    EXPECT_EQ(pixel_of(*s.pixels, 2, 2), (Rgba{255, 0, 0, 0}));
    EXPECT_EQ(app->status_text, "Seleção copiada para uma camada nova.");

    // A selection of another size than the page does nothing at all.
    auto stale = abc();
    stale->doc.current_layer = id_of(*stale, "A");
    // The mask is 3 × 3 and the page 6 × 4, so its rows do not line up with the page's.
    stale->doc.selection = rect_selection(3, 3, 0, 0, 2, 2);
    duplicate_layers(*stale, 0);
    EXPECT_EQ(stale->doc.layers.size(), 3u);
    EXPECT_TRUE(stale->doc.undo.empty());
}

// The copy goes above the topmost selected layer, even a hidden one: B and H are at places 1 and
// 2, so the copy lands at 3, under Top. With nothing selected, the visible layers are gathered
// instead and the copy goes on top of the stack.
TEST(Duplicate, GathersSeveralOrAllVisibleLayersIntoOne) {
    auto app = state_with_layers(6, 4, {{"A", kRed}, {"B", kHalfBlue, 2, 2, 1, 1}, {"H", kGreen, 0, 0, 0, 0, false},
                                        {"Top", kGreen, 1, 1}});
    app->doc.current_layer = id_of(*app, "B");
    app->doc.selected_layers = {id_of(*app, "H")};
    duplicate_layers(*app, 0);
    EXPECT_EQ(layer_names(*app), (std::vector<std::string>{"A", "B", "H", "Cópia 1", "Top"}));
    EXPECT_EQ(pixel_of(*pixels_of(*app, "Cópia 1").pixels, 1, 1), kHalfBlue) << "the hidden layer adds nothing";
    EXPECT_EQ(app->doc.current_layer, id_of(*app, "Cópia 1"));
    EXPECT_TRUE(app->doc.selected_layers.empty());
    EXPECT_EQ(app->status_text, "Camada criada com o que está nas camadas selecionadas.");

    app->doc.current_layer.reset();
    app->doc.selection = rect_selection(6, 4, 0, 0, 1, 1);
    duplicate_layers(*app, 0);
    EXPECT_EQ(app->doc.layers.back().name, "Visíveis 1");
    const PixelBuffer& all = *app->doc.layers.back().pixels()->pixels;
    // Top's single green pixel lies at (0, 0) over the red of A, so green is what the gathered
    // picture shows there.
    EXPECT_EQ(pixel_of(all, 0, 0), kGreen);
    EXPECT_EQ(pixel_of(all, 3, 3)[3], 0) << "outside the selection";

    // A page whose only layer is hidden gives nothing to gather, and the command stops without an
    // undo step.
    auto hidden = state_with_layers(4, 4, {{"A", kRed, 0, 0, 0, 0, false}});
    duplicate_layers(*hidden, 0);
    EXPECT_EQ(hidden->status_text, "Nada visível para copiar.");
    EXPECT_TRUE(hidden->doc.undo.empty());
}

// Deleting 5 and 4 leaves no layer at the topmost removed place, so the last one left, 3, becomes
// current. Deleting 2 from 1, 2, 3 puts 3 in its place, and that one is chosen.
TEST(Delete, TheLayerInThePlaceOfTheTopmostRemovedOneBecomesCurrent) {
    auto app = state_with_layers(2, 2, {{"1", kRed}, {"2", kRed}, {"3", kRed}, {"4", kRed}, {"5", kRed}});
    app->doc.current_layer = id_of(*app, "5");
    app->doc.selected_layers = {id_of(*app, "4")};
    delete_selected_layers(*app);
    EXPECT_EQ(layer_names(*app), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(app->doc.current_layer, id_of(*app, "3"));

    app->doc.current_layer = id_of(*app, "2");
    delete_selected_layers(*app);
    EXPECT_EQ(app->doc.current_layer, id_of(*app, "3")) << "the one now at the deleted one's place";

    app->doc.current_layer = id_of(*app, "1");
    app->doc.selected_layers = {id_of(*app, "3")};
    delete_selected_layers(*app);
    // Removing the last layers must also clear the current layer, or its id would name a layer
    // that is gone.
    EXPECT_TRUE(app->doc.layers.empty());
    EXPECT_FALSE(app->doc.current_layer);
    EXPECT_EQ(app->doc.undo.size(), 3u);
    ASSERT_TRUE(apply_undo(app->doc));
    EXPECT_EQ(layer_names(*app), (std::vector<std::string>{"1", "3"}));

    // Counted after the undo above, which took one step off the list.
    const size_t steps = app->doc.undo.size();
    app->doc.current_layer.reset();
    app->doc.selected_layers.clear();
    delete_selected_layers(*app);
    EXPECT_EQ(app->doc.undo.size(), steps) << "nothing selected: no step";
}

// B starts at page (1, 1), so its pixel (0, 0) is page (1, 1), inside the selection, and its pixel
// (1, 1) is page (2, 2), outside it. The lifted layer is as wide as the page, so there the same
// blue pixel is found at (1, 1).
TEST(LiftSelection, MovesTheSelectedPixelsIntoANewLayer) {
    auto app = abc();
    app->doc.current_layer = id_of(*app, "B");
    app->doc.selection = rect_selection(6, 4, 0, 0, 2, 2);
    ASSERT_TRUE(lift_selection_to_layer(*app, 0));
    EXPECT_EQ(layer_names(*app), (std::vector<std::string>{"A", "B", "Seleção 1", "C"}));
    const PixelBuffer& lifted = *pixels_of(*app, "Seleção 1").pixels;
    EXPECT_EQ(lifted.width, 6u);
    EXPECT_EQ(pixel_of(lifted, 1, 1), kBlue);
    EXPECT_EQ(pixel_of(lifted, 2, 2), kClear);
    const PixelBuffer& b = *pixels_of(*app, "B").pixels;
    EXPECT_EQ(pixel_of(b, 0, 0), (Rgba{0, 0, 255, 0})) << "the colour stays, the alpha goes";
    EXPECT_EQ(pixel_of(b, 1, 1), kBlue);
    EXPECT_EQ(app->doc.current_layer, id_of(*app, "Seleção 1"));
    ASSERT_EQ(app->doc.undo.size(), 1u);
    ASSERT_TRUE(apply_undo(app->doc));
    // B is looked up again, because a reference taken before the undo need not show the restored
    // layer.
    EXPECT_EQ(pixel_of(*pixels_of(*app, "B").pixels, 0, 0), kBlue);

    // Without a selection the command returns false, and it must do so before it takes an undo
    // step.
    auto none = abc();
    none->doc.current_layer = id_of(*none, "B");
    EXPECT_FALSE(lift_selection_to_layer(*none, 0));
    EXPECT_TRUE(none->doc.undo.empty());
}

TEST(PaintMask, PaintsTheColourInTheMasksBoxAboveTheCurrentLayer) {
    auto app = abc();
    app->doc.current_layer = id_of(*app, "A");
    app->current_tool = Tool::Select;
    // One byte for each page pixel, row by row, so the index is y × 6 + x. The two marks are at
    // (2, 1) and (4, 2); their box is 3 × 2 with its corner at (2, 1).
    std::vector<uint8_t> mask(6 * 4, 0);
    mask[1 * 6 + 2] = 1;
    mask[2 * 6 + 4] = 200;
    paint_mask_into_new_layer(*app, mask, 6, 4, kHalfBlue, "Preenchimento", 0);
    EXPECT_EQ(layer_names(*app), (std::vector<std::string>{"A", "Preenchimento 1", "B", "C"}));
    const PixelContent& p = pixels_of(*app, "Preenchimento 1");
    EXPECT_EQ(p.x, 2);
    EXPECT_EQ(p.y, 1);
    ASSERT_EQ(p.pixels->width, 3u);
    ASSERT_EQ(p.pixels->height, 2u);
    EXPECT_EQ(pixel_of(*p.pixels, 0, 0), kHalfBlue);
    // Page (4, 2) less the corner (2, 1) is (2, 1) in the new buffer. The mask bytes 1 and 200
    // give the same colour.
    EXPECT_EQ(pixel_of(*p.pixels, 2, 1), kHalfBlue) << "the mask selects, it does not weight";
    EXPECT_EQ(pixel_of(*p.pixels, 1, 0), kClear);
    EXPECT_EQ(app->current_tool, Tool::Move);
    EXPECT_EQ(app->status_text, "Nova camada criada acima da selecionada.");

    const size_t steps = app->doc.undo.size();
    // An all-zero mask has no box, so no layer is made and no step is taken.
    paint_mask_into_new_layer(*app, std::vector<uint8_t>(6 * 4, 0), 6, 4, kHalfBlue, "Contorno", 0);
    EXPECT_EQ(app->status_text, "Nada a pintar.");
    EXPECT_EQ(app->doc.undo.size(), steps);
}

// A generated layer becomes current, so the second one goes above the first. The message goes to
// the status text alone: the second layer is still called \"Degradê 2\" although its message is
// \"again\".
TEST(GeneratedLayer, GoesAboveTheCurrentLayerAndKeepsTheTool) {
    auto app = abc();
    app->doc.current_layer = id_of(*app, "A");
    app->current_tool = Tool::Gradient;
    add_generated_layer(*app, PixelBuffer(6, 4), "Degradê criado em uma camada nova.", 2.0);
    add_generated_layer(*app, PixelBuffer(6, 4), "again", 2.0);
    EXPECT_EQ(layer_names(*app), (std::vector<std::string>{"A", "Degradê 1", "Degradê 2", "B", "C"}));
    EXPECT_EQ(app->current_tool, Tool::Gradient);
    EXPECT_EQ(app->doc.current_layer, id_of(*app, "Degradê 2"));
    EXPECT_EQ(app->status_text, "again");
    EXPECT_EQ(app->doc.undo.size(), 2u);
}

// Moving C up or A down would pass an end of the stack and leaves no undo step. The three steps at
// the end are A up, A down and the visibility switch.
TEST(LayerOrder, MovesUpAndDownWithAnUndoStepExceptAtTheEnds) {
    auto app = abc();
    move_layer_up(*app);
    EXPECT_TRUE(app->doc.undo.empty()) << "no current layer";
    app->doc.current_layer = id_of(*app, "C");
    move_layer_up(*app);
    app->doc.current_layer = id_of(*app, "A");
    move_layer_down(*app);
    EXPECT_TRUE(app->doc.undo.empty());
    move_layer_up(*app);
    EXPECT_EQ(layer_names(*app), (std::vector<std::string>{"B", "A", "C"}));
    move_layer_down(*app);
    EXPECT_EQ(layer_names(*app), (std::vector<std::string>{"A", "B", "C"}));
    toggle_current_layer_visibility(*app);
    EXPECT_FALSE(app->doc.layers[0].visible);
    EXPECT_EQ(app->doc.undo.size(), 3u);
}

// The number follows the order of creation, not the place. With no current layer Camada 1 goes on
// top; Camada 2 goes above A and becomes current, so Camada 3 goes above that.
TEST(NewEmptyLayer, NumberedAboveTheCurrentLayerOrOnTop) {
    auto app = abc();
    new_empty_layer(*app, 0);
    app->doc.current_layer = id_of(*app, "A");
    new_empty_layer(*app, 0);
    new_empty_layer(*app, 0);
    EXPECT_EQ(layer_names(*app), (std::vector<std::string>{"A", "Camada 2", "Camada 3", "B", "C", "Camada 1"}));
    EXPECT_EQ(pixels_of(*app, "Camada 3").pixels->width, 6u);
    EXPECT_EQ(app->status_text, "Camada vazia criada.");
    EXPECT_EQ(app->current_tool, Tool::Move);
}

TEST(EraserStroke, PixelModeErasesAndRecordsAnEraserStrokeOnInk) {
    auto app = state_with_layers(40, 40, {{"Linha 1", kRed}});
    Layer& l = app->doc.layers[0];
    Stroke drawn;
    drawn.points = {StrokePoint{0, 0, 1}};
    // The layer has to hold a stroke list before the eraser starts, because the test is about an
    // eraser stroke being added to it.
    l.pixels()->ink = InkObject(StrokeList{drawn});
    app->doc.current_layer = l.id;
    app->eraser_size = 10;
    app->eraser_opacity = 50;
    start_eraser_stroke(*app, PointF{20.3f, 10.7f}, 0);
    const Layer& after = app->doc.layers[0];
    ASSERT_TRUE(after.pixels()->ink);
    const StrokeList& strokes = **after.pixels()->ink;
    ASSERT_EQ(strokes.size(), 2u);
    const Stroke& e = strokes[1];
    EXPECT_TRUE(e.is_eraser());
    EXPECT_EQ(*e.opacity, 0.5f);
    EXPECT_EQ(e.size, 10.0f);
    // The start point is split into whole pixels and a fraction in sixteenths: 20.3 becomes 20 and
    // 5/16 = 0.3125, and 10.7 becomes 10 and 11/16 = 0.6875.
    EXPECT_EQ(e.at_x, 20);
    EXPECT_EQ(e.at_y, 10);
    EXPECT_EQ(e.points[0], (StrokePoint{0.3125f, 0.6875f, 1.0f}));
    // Half opacity takes alpha 255 to 128 near the stroke's centre. Pixel (0, 0) is far beyond the
    // radius of 5 and stays opaque.
    EXPECT_EQ(pixel_of(*after.pixels()->pixels, 20, 11)[3], 128);
    EXPECT_EQ(pixel_of(*after.pixels()->pixels, 0, 0)[3], 255);
    ASSERT_TRUE(app->doc.erase_gesture);
    EXPECT_FALSE(app->doc.erase_gesture->object_mode);
    EXPECT_EQ(app->doc.undo.size(), 1u);

    // With a selection the layer stops keeping strokes.
    app->doc.selection = rect_selection(40, 40, 0, 0, 40, 40);
    // This selection covers the whole page, so it limits no pixel; its mere presence is enough for
    // the ink to be dropped.
    start_eraser_stroke(*app, PointF{5, 5}, 0);
    EXPECT_FALSE(app->doc.layers[0].pixels()->ink);
}

TEST(EraserStroke, RefusesWithoutALayerAndDeletesObjectsInObjectMode) {
    auto app = state_with_layers(40, 40, {});
    start_eraser_stroke(*app, PointF{5, 5}, 0);
    EXPECT_EQ(app->status_text, "Selecione uma camada para apagar.");

    ShapeObject rect;
    rect.tool = Tool::Rectangle;
    rect.a = {5, 5};
    rect.b = {30, 30};
    Layer shape = testing::shape_layer(app->doc.new_layer_id(), rect);
    shape.name = "Retângulo 1";
    app->doc.layers.push_back(shape);
    app->doc.current_layer = shape.id;
    app->eraser_objects = true;
    // (5, 15) is on the rectangle's left edge. In object mode the touch removes the whole layer as
    // one undo step, and the message gives the layer's name.
    start_eraser_stroke(*app, PointF{5, 15}, 0);
    EXPECT_TRUE(app->doc.layers.empty());
    EXPECT_EQ(app->status_text, "Forma apagada: Retângulo 1.");
    EXPECT_EQ(app->doc.undo.size(), 1u);
}

// When the page grows to the left, the shape and the existing layers shift right by the same
// amount. The circle has its centre at x 30 and a radius of 100, so it reaches x -70 and needs
// such a shift; the rectangle passes only the right edge of 1024.
TEST(FitShape, ANotebookGrowsToHoldTheShapeAndItsMargin) {
    struct Case {
        const char* what;
        Tool tool;
        PointF a, b;
        int64_t min_width;  // the page reaches at least this far right of the shape's left
        bool grows_left;
    };
    const Case cases[] = {
        {"a text box gets room to type", Tool::Text, {900, 100}, {900, 100}, 900 + 512, false},
        {"a circle reaches its radius around the centre", Tool::Circle, {30, 300}, {130, 300}, 130, true},
        {"a rectangle only its corners", Tool::Rectangle, {600, 100}, {1100, 120}, 1100, false},
    };
    for (const Case& c : cases) {
        auto app = state_with_layers(1024, 1024, {{"Fundo", kRed}});
        app->doc.notebook = true;
        ShapeObject s;
        s.tool = c.tool;
        s.a = c.a;
        s.b = c.b;
        s.text = "x";
        // The shape is passed by reference and may be shifted, so its old place is kept to work
        // out the shift.
        const PointF a_before = s.a;
        ASSERT_TRUE(fit_shape_in_notebook(*app, s, 0)) << c.what;
        // The least width was given for the unshifted shape, so the shift is added to it.
        EXPECT_GE(int64_t{app->doc.width}, c.min_width + static_cast<int64_t>(s.a.x - a_before.x)) << c.what;
        EXPECT_EQ(s.a.x > a_before.x, c.grows_left) << c.what;
        EXPECT_EQ(app->doc.layers[0].pixels()->x, static_cast<int32_t>(s.a.x - a_before.x)) << c.what;
        // Growing the page takes no undo step of its own.
        EXPECT_TRUE(app->doc.undo.empty()) << c.what;
    }

    // A document that is not a notebook keeps its size even for a shape wholly outside it, and the
    // call still returns true.
    auto image = state_with_layers(100, 100, {});
    ShapeObject far;
    far.a = {500, 500};
    far.b = {900, 900};
    EXPECT_TRUE(fit_shape_in_notebook(*image, far, 0));
    EXPECT_EQ(image->doc.width, 100u);
}

}  // namespace
}  // namespace bw
