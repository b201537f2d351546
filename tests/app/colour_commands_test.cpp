/*
 * Checks the colour dialog's two clicks, selecting and removing pixels by colour, by calling the
 * commands directly on a small in-memory AppState. Most tests build a page, describe the click
 * with a ColourDialogState and run one command. They then read back what it touched: the selection
 * or layer pixels, the status line, the undo and redo stacks and colour_click_history. The last
 * two must agree, because the dialog's own undo takes back as many steps as there are recorded
 * clicks. Refused and fruitless clicks are tested as closely as successful ones, since they must
 * leave no step behind.
 */
#include "app/commands/colour_commands.h"

#include <gtest/gtest.h>

#include "app/commands/undo_commands.h"
#include "app/dialogs/colour_dialog.h"
#include "core/model/undo_history.h"
#include "drawing_fixtures.h"

namespace bw {
namespace {

using testing::id_of;
using testing::pixel_of;
using testing::rect_selection;
using testing::state_with_layers;

// The expected statuses and distances below are worked out from these exact values, so changing a
// channel means reworking them.
constexpr Rgba kRed{250, 10, 10, 255}, kBlue{0, 0, 255, 255};

// A 6 × 4 page: a blue layer with a red 2 × 2 square at (1, 1), current.
std::unique_ptr<AppState> page() {
    auto app = state_with_layers(6, 4, {{"Fundo", kBlue}});
    PixelBuffer& px = app->doc.layers[0].pixels()->pixels.make_unique();
    for (uint32_t y = 1; y < 3; ++y)
        for (uint32_t x = 1; x < 3; ++x) std::memcpy(px.pixel(x, y), kRed.data(), 4);
    // Without a current layer the commands stop at "Selecione uma camada.", so a test has to set
    // one before it can reach anything else.
    app->doc.current_layer = app->doc.layers[0].id;
    return app;
}

// One tolerance serves all three channels. combine_mode 0 starts a new selection, 1 adds to the
// old one and 2 subtracts from it. select_mode stays true even for the direct remove_by_colour
// calls, which remove regardless of it.
ColourDialogState looking_for(Rgba colour, uint8_t tolerance = 10, uint8_t mode = 0) {
    ColourDialogState d;
    d.target_colour = colour;
    d.tolerance_r = d.tolerance_g = d.tolerance_b = tolerance;
    d.combine_mode = mode;
    d.select_mode = true;
    return d;
}

// The reference points into the app's layer, so use it at once and do not hold it across a command
// or a new page().
const PixelBuffer& layer_pixels_of(const AppState& app) { return *app.doc.layers[0].pixels()->pixels; }

TEST(SelectByColour, CombinesWithTheSelectionByMode) {
    struct Case {
        const char* what;
        uint8_t mode;
            // x1 and y1 are exclusive: the red square covers columns and rows 1 and 2, which gives
            // 1, 1, 3, 3.
            int32_t x0, y0, x1, y1;  // the resulting bounds
    };
    // The old selection is (2, 1) to (6, 3) and shares only column 2 with the red square. Adding
    // therefore stretches the left edge to 1, and subtracting moves it to 3, so each mode has
    // bounds of its own.
    const Case cases[] = {
        {"new", 0, 1, 1, 3, 3},
        {"add keeps the old selection", 1, 1, 1, 6, 3},
        {"subtract takes the red pixels out", 2, 3, 1, 6, 3},
    };
    for (const Case& c : cases) {
        auto app = page();
        app->doc.selection = rect_selection(6, 4, 2, 1, 6, 3);
        // The target differs from kRed by 5, 10 and 10, so two channels sit exactly on the
        // tolerance of 10: the limit itself still matches.
        select_by_colour(*app, looking_for({245, 0, 20, 255}, 10, c.mode), 1.5);
        ASSERT_TRUE(app->doc.selection) << c.what;
        const SelectionMask& s = *app->doc.selection;
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ((std::array<int32_t, 4>{s.x0, s.y0, s.x1, s.y1}), (std::array<int32_t, 4>{c.x0, c.y0, c.x1, c.y1}))
            << c.what;
        EXPECT_FALSE(s.outline.empty()) << c.what;
        EXPECT_EQ(app->status_text, "Pixels selecionados.") << c.what;
        EXPECT_EQ(app->colour_click_history.size(), 1u) << c.what;
        EXPECT_EQ(app->doc.undo.size(), 1u) << c.what;
    }
}

TEST(SelectByColour, RefusalsAndEmptyResults) {
    auto app = page();
    app->doc.current_layer.reset();
    select_by_colour(*app, looking_for(kRed), 0);
    EXPECT_EQ(app->status_text, "Selecione uma camada.");

    app = page();
    // Subtracting with no selection is refused before any undo step is recorded.
    select_by_colour(*app, looking_for(kRed, 10, 2), 0);
    EXPECT_EQ(app->status_text, "Não há seleção para subtrair.");
    EXPECT_TRUE(app->doc.undo.empty());

    // Nothing of the colour in new mode: the selection stays, nothing is recorded.
    app = page();
    app->doc.selection = rect_selection(6, 4, 0, 0, 2, 2);
    select_by_colour(*app, looking_for({0, 255, 0, 255}), 0);
    EXPECT_EQ(app->status_text, "Nenhum pixel dessa cor na camada.");
    EXPECT_TRUE(app->doc.selection);
    EXPECT_TRUE(app->doc.undo.empty());
    EXPECT_TRUE(app->colour_click_history.empty());

    // Subtracting every selected pixel removes the selection, as one click.
    app = page();
    app->doc.selection = rect_selection(6, 4, 1, 1, 3, 3);
    // The status is the same as for a fruitless click, but here the selection did change, so the
    // click and its undo step are recorded. The text alone does not tell the two apart.
    select_by_colour(*app, looking_for(kRed, 10, 2), 0);
    EXPECT_FALSE(app->doc.selection);
    EXPECT_EQ(app->status_text, "Nenhum pixel dessa cor na camada.");
    EXPECT_EQ(app->colour_click_history.size(), 1u);
    EXPECT_EQ(app->doc.undo.size(), 1u);
}

TEST(SelectByColour, TheSameClickTwiceRecordsOneStep) {
    auto app = page();
    const uint64_t revision = app->doc.revision;
    select_by_colour(*app, looking_for(kRed), 0);
    select_by_colour(*app, looking_for(kRed), 0);
    EXPECT_EQ(app->doc.undo.size(), 1u);
    EXPECT_EQ(app->colour_click_history.size(), 1u);
    // The selection has an undo step, yet the document's revision must not move.
    EXPECT_EQ(app->doc.revision, revision) << "a selection alone is no unsaved work";
}

TEST(SelectByColour, PixelsOffThePageAreNeverSelected) {
    // A 4 × 4 layer placed at (2, 2) on a 4 × 4 page: only its upper left quarter, (2, 2) to (4,
    // 4), lies on the page.
    auto app = state_with_layers(4, 4, {{"Fora", kRed, 4, 4, 2, 2}});
    app->doc.current_layer = app->doc.layers[0].id;
    select_by_colour(*app, looking_for(kRed), 0);
    ASSERT_TRUE(app->doc.selection);
    EXPECT_EQ((std::array<int32_t, 4>{app->doc.selection->x0, app->doc.selection->y0, app->doc.selection->x1,
                                      app->doc.selection->y1}),
              (std::array<int32_t, 4>{2, 2, 4, 4}));
}

TEST(RemoveByColour, ClearsTheMatchingPixelsInsideTheSelection) {
    auto app = page();
    remove_by_colour(*app, looking_for(kRed), 3.0);
    EXPECT_EQ(app->status_text, "4 pixels ficaram transparentes.");
    // Only alpha drops to 0; red, green and blue keep their values.
    EXPECT_EQ(pixel_of(layer_pixels_of(*app), 1, 1), (Rgba{250, 10, 10, 0})) << "the colour stays";
    EXPECT_EQ(app->colour_click_history, std::vector<ColourClick>{ColourClick::Remove});
    EXPECT_EQ(app->doc.undo.size(), 1u);

    app = page();
    // The selection covers columns 0 and 1, so of the red square only (1, 1) and (1, 2) can go.
    app->doc.selection = rect_selection(6, 4, 0, 0, 2, 4);
    remove_by_colour(*app, looking_for(kRed), 0);
    EXPECT_EQ(app->status_text, "2 pixels ficaram transparentes.");
    EXPECT_EQ(pixel_of(layer_pixels_of(*app), 1, 2)[3], 0);
    EXPECT_EQ(pixel_of(layer_pixels_of(*app), 2, 2)[3], 255) << "outside the selection";

    // Without a selection, pixels of the layer off the page go too.
    app = state_with_layers(4, 4, {{"Fora", kRed, 4, 4, 2, 2}});
    app->doc.current_layer = app->doc.layers[0].id;
    remove_by_colour(*app, looking_for(kRed), 0);
    // All 4 × 4 pixels count, although only 4 of them are on the page; selecting by colour would
    // stop at the page's edge.
    EXPECT_EQ(app->status_text, "16 pixels ficaram transparentes.");
}

TEST(RemoveByColour, NothingFoundLeavesEverythingAndSaysWhy) {
    struct Case {
        const char* what;
        Rgba target;
        bool selection, clear_layer;
        const char* status;
    };
    // The distance reported is the largest channel difference, not a sum: 240, 30, 10 against 250,
    // 10, 10 gives 10, 20 and 0, hence 20. In the second case the selection starts at column 3 and
    // holds only blue, so 255 against 200 gives 55.
    const Case cases[] = {
        {"nearest colour", {240, 30, 10, 255}, false, false,
         "Nenhum pixel dentro da tolerância. O mais próximo é 250, 10, 10 (difere em 20; a tolerância é 10). Use o "
         "conta-gotas do diálogo na imagem para pegar a cor exata."},
        {"nearest inside the selection", {0, 0, 200, 255}, true, false,
         "Nenhum pixel dentro da seleção. O mais próximo da cor difere em 55; a tolerância é 10."},
        {"nothing visible", kRed, false, true, "A camada não tem pixels visíveis."},
        {"nothing visible in the selection", kRed, true, true, "A camada não tem pixels visíveis dentro da seleção."},
    };
    for (const Case& c : cases) {
        auto app = page();
        if (c.clear_layer) app->doc.layers[0].pixels()->pixels = SharedPixels(PixelBuffer(6, 4));
        if (c.selection) app->doc.selection = rect_selection(6, 4, 3, 0, 6, 4);
        push_undo_snapshot(app->doc);
        apply_undo(app->doc);  // a redo step that must survive
        // Read after the push and the undo, so that a difference later can come only from
        // remove_by_colour.
        const uint64_t revision = app->doc.revision, history = app->doc.history_revision;
        const uint64_t serial = layer_pixels_of(*app).serial();
        remove_by_colour(*app, looking_for(c.target), 0);
        EXPECT_EQ(app->status_text, c.status) << c.what;
        EXPECT_TRUE(app->doc.undo.empty()) << c.what;
        EXPECT_EQ(app->doc.redo.size(), 1u) << c.what;
        EXPECT_EQ(app->doc.revision, revision) << c.what;
        EXPECT_EQ(app->doc.history_revision, history) << c.what;
        EXPECT_EQ(layer_pixels_of(*app).serial(), serial) << c.what << ": the layer's own pixels are back";
        EXPECT_TRUE(app->colour_click_history.empty()) << c.what;
    }
}

TEST(RemoveByColour, AShapeThatLosesNothingStaysAShape) {
    auto app = state_with_layers(40, 40, {});
    ShapeObject s;
    s.tool = Tool::Rectangle;
    s.a = {5, 5};
    s.b = {30, 30};
    s.style.stroke = {230, 30, 40, 255};
    Layer l;
    l.id = app->doc.new_layer_id();
    l.content = s;
    app->doc.layers.push_back(l);
    app->doc.current_layer = l.id;
    // With tolerance 0 green matches nothing in the red stroke, so the layer must not be turned
    // into pixels, nor a step recorded: the single undo step at the end belongs to the second
    // call.
    remove_by_colour(*app, looking_for({0, 255, 0, 255}, 0), 0);
    EXPECT_TRUE(app->doc.layers[0].is_shape());
    remove_by_colour(*app, looking_for({230, 30, 40, 255}, 0), 0);
    EXPECT_FALSE(app->doc.layers[0].is_shape()) << "removing its pixels makes it pixels";
    EXPECT_EQ(app->doc.undo.size(), 1u);
}

TEST(UndoLastColourClick, TakesBackOneClickPerPress) {
    auto app = page();
    // The dialog must be open for the undo shortcut to be sent to its clicks.
    app->colour_dialog = looking_for(kRed);
    select_by_colour(*app, looking_for(kRed), 0);
    app->colour_dialog->select_mode = false;
    remove_by_colour(*app, looking_for(kRed), 0);  // inside the selection just made
    ASSERT_EQ(app->colour_click_history.size(), 2u);

    // The undo shortcut goes to the dialog's own undo while it has clicks.
    undo_with_status(*app, 7.0);
    EXPECT_EQ(app->status_text, "Último clique desfeito.");
    EXPECT_EQ(app->status_time, 7.0);
    // The first press gives back only the removed pixels; the selection belongs to the earlier
    // click and waits for the second press.
    EXPECT_EQ(pixel_of(layer_pixels_of(*app), 1, 1), kRed);
    EXPECT_TRUE(app->doc.selection);
    undo_last_colour_click(*app, 8.0);
    EXPECT_FALSE(app->doc.selection);
    EXPECT_TRUE(app->colour_click_history.empty());
    EXPECT_EQ(app->doc.redo.size(), 2u);

    // Cleared first, so that any message from the next call would show.
    app->status_text.clear();
    undo_last_colour_click(*app, 9.0);
    EXPECT_TRUE(app->status_text.empty()) << "nothing left to take back";
    EXPECT_EQ(app->doc.redo.size(), 2u);
}

TEST(ColourDialog, ApplyUndoAndCloseRunInThatOrder) {
    auto app = page();
    app->colour_dialog = looking_for(kRed);
    // All three actions arrive in one frame. Were the undo run before the click, there would be
    // nothing to take back and the selection would remain.
    colour_dialog_actions(*app, {true, true, true}, 1.0);
    EXPECT_FALSE(app->doc.selection) << "the click was made and taken back";
    EXPECT_EQ(app->doc.redo.size(), 1u);
    EXPECT_FALSE(app->colour_dialog);
    EXPECT_TRUE(app->colour_click_history.empty());
}

TEST(ColourDialog, OpeningFromEitherMenu) {
    auto app = page();
    open_colour_dialog(*app, false);
    ASSERT_TRUE(app->colour_dialog);
    EXPECT_FALSE(app->colour_dialog->select_mode);
    EXPECT_EQ(app->colour_dialog->tolerance_g, 10);
    app->colour_dialog->target_colour = kRed;
    open_colour_dialog(*app, true);
    EXPECT_TRUE(app->colour_dialog->select_mode) << "the select entry switches the mode";
    EXPECT_EQ(app->colour_dialog->target_colour, kRed) << "and keeps the settings";
    open_colour_dialog(*app, false);
    EXPECT_TRUE(app->colour_dialog->select_mode) << "the remove entry leaves an open window as it is";

    ColourDialogState none;
    none.compare_r = none.compare_g = none.compare_b = false;
    // With no channel left to compare, all three are switched back on, not just one.
    keep_a_channel_compared(none);
    EXPECT_TRUE(none.compare_r && none.compare_g && none.compare_b);
}

}  // namespace
}  // namespace bw
