/*
 * Checks how the new-image dialog fills its state, how that state becomes a document, and how the
 * dialog's window reacts to keys and to growing. Opening the dialog takes the size from a
 * clipboard picture or else from the first preset, and the gradient values from the preferences.
 * The edited state then goes to create_new_document, which sets up the document along with the
 * tool, the view and the status text. The window tests put a fake clipboard in place before
 * opening the dialog, then run whole interface frames without a display.
 */
#include "app/documents/new_document.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "app/clipboard_fakes.h"
#include "app/dialogs/new_image_dialog.h"
#include "app/document_fixtures.h"
#include "app/state/unsaved_work.h"
#include "core/formats/png_encoder.h"
#include "core/render/gradient.h"
#include "headless_ui.h"

namespace bw {
namespace {

// Compares all four bytes of each pixel, alpha included. A buffer with no pixels passes, so the
// size has to be checked separately.
bool all_pixels(const PixelBuffer& p, Rgba c) {
    for (size_t i = 0; i < p.pixel_count(); ++i)
        if (std::memcmp(p.data.data() + i * 4, c.data(), 4) != 0) return false;
    return true;
}

TEST(NewImageDialog, StartsFromTheClipboardPictureOrTheFirstPreset) {
    Config prefs = default_preferences();
    prefs.grad_c1 = {1, 2, 3, 255};
    prefs.grad_c2 = {4, 5, 6, 128};
    prefs.grad_angle = 45;
    prefs.grad_mid = 30;

    auto app = make_app_state(prefs);
    // The fake has to be in place before the dialog opens, because opening it looks for a picture
    // there.
    auto clip = test::fake_clipboard(*app);
    open_new_image_dialog(*app);
    ASSERT_TRUE(app->new_image_dialog);
    // This is a copy: opening the dialog again does not update it, so it is taken afresh further
    // down.
    NewImageDialogState s = *app->new_image_dialog;
    EXPECT_EQ(s.size_preset, 0);
    EXPECT_EQ(size_preset_label(s.size_preset), "HD 1920×1080");
    EXPECT_EQ(s.width, 1920u);
    EXPECT_EQ(s.height, 1080u);
    EXPECT_FALSE(s.clipboard_size);
    EXPECT_EQ(s.colour_1, prefs.grad_c1);
    // The alpha of 128 comes over with the colour; opening does not make it opaque.
    EXPECT_EQ(s.colour_2, prefs.grad_c2);
    EXPECT_EQ(s.gradient_angle, 45.0f);
    EXPECT_EQ(s.gradient_mid, 30.0f);
    EXPECT_FALSE(s.transparent || s.gradient || s.notebook);
    EXPECT_EQ(s.paper_index, 0u);

    clip->hold_picture("image/png", *encode_png(view_of(test::solid(640, 360, {9, 9, 9, 255}))));
    open_new_image_dialog(*app);
    s = *app->new_image_dialog;
    // -1 stands for a size that comes from no preset, here the clipboard picture's 640×360.
    EXPECT_EQ(s.size_preset, -1);
    EXPECT_EQ(size_preset_label(s.size_preset), "Personalizado");
    EXPECT_EQ(s.width, 640u);
    EXPECT_EQ(s.height, 360u);
    EXPECT_EQ(s.clipboard_size, (std::pair<uint32_t, uint32_t>{640, 360}));
}

TEST(NewImageDialog, SizeFieldsAndOpacityRules) {
    NewImageDialogState s;
    choose_size_preset(s, 5);
    EXPECT_EQ(s.width, 512u);
    EXPECT_EQ(s.size_preset, 5);
    // Index 5 is the last preset, so 6 is the first one out of range.
    choose_size_preset(s, 6);
    EXPECT_EQ(s.size_preset, 5) << "no such preset: nothing changes";

    struct Case {
        int64_t w, h;
        uint32_t want_w, want_h;
    };
    // Each side is held between 1 and 10000: 0 and -5 rise to 1, 20000 drops to 10000, and 10000
    // itself is allowed.
    for (const Case& c : {Case{0, 20000, 1, 10000}, Case{-5, 10000, 1, 10000}, Case{800, 600, 800, 600}}) {
        // Starting from a preset shows that it is the edit that resets size_preset to -1.
        choose_size_preset(s, 1);
        set_new_image_size(s, c.w, c.h);
        EXPECT_EQ(s.width, c.want_w);
        EXPECT_EQ(s.height, c.want_h);
        EXPECT_EQ(s.size_preset, -1) << "an edited size is custom";
    }

    s.colour_1 = {10, 20, 30, 255};
    s.colour_2 = {40, 50, 60, 10};
    // Half of 255 is 127.5, which becomes 128. Both colours get this alpha whatever they had
    // before (255 and 10 here), and their red, green and blue stay.
    set_background_opacity(s, 50);
    EXPECT_EQ(s.colour_1, (Rgba{10, 20, 30, 128}));
    EXPECT_EQ(s.colour_2, (Rgba{40, 50, 60, 128}));
}

TEST(NewDocument, ImageBackgrounds) {
    NewImageDialogState base;
    base.width = 800;
    base.height = 600;
    base.colour_1 = {255, 0, 0, 200};
    base.colour_2 = {0, 0, 255, 255};
    base.gradient_angle = 90;
    // The dialog holds the midpoint in percent while render_gradient takes a fraction, hence 0.25
    // in the comparison below.
    base.gradient_mid = 25;
    struct Case {
        bool transparent, gradient;
    };
    // The first case sets both flags: transparent wins over gradient.
    for (const Case c : {Case{true, true}, Case{false, false}, Case{false, true}}) {
        auto app = make_app_state(default_preferences());
        // The tool and fit_view start with other values than the ones expected below, so the
        // checks prove that creating the image sets them.
        app->current_tool = Tool::Eraser;
        app->fit_view = false;
        NewImageDialogState s = base;
        s.transparent = c.transparent;
        s.gradient = c.gradient;
        create_new_document(*app, s, 4.0);
        const Document& doc = app->doc;
        EXPECT_EQ(doc.width, 800u);
        EXPECT_EQ(doc.height, 600u);
        ASSERT_EQ(doc.layers.size(), 1u);
        EXPECT_EQ(doc.layers[0].name, "Fundo");
        EXPECT_TRUE(doc.layers[0].visible);
        EXPECT_EQ(doc.layers[0].opacity, 1.0f);
        const PixelBuffer& px = *doc.layers[0].pixels()->pixels;
        if (c.transparent)
            EXPECT_TRUE(all_pixels(px, {0, 0, 0, 0})) << "the colours do not matter";
        else if (c.gradient)
            EXPECT_EQ(px.data, render_gradient(800, 600, base.colour_1, base.colour_2, 90, 0.25f).data);
        else
            EXPECT_TRUE(all_pixels(px, base.colour_1));
        EXPECT_FALSE(doc.notebook);
        EXPECT_FALSE(doc.current_layer);
        EXPECT_TRUE(doc.undo.empty());
        EXPECT_EQ(app->current_tool, Tool::Move);
        EXPECT_TRUE(app->fit_view);
        EXPECT_EQ(app->status_text, "Nova imagem 800×600 criada.");
        EXPECT_EQ(app->status_time, 4.0);
        // The undo list is empty at this point, so unsaved work cannot be judged by undo steps
        // alone.
        EXPECT_TRUE(current_has_unsaved_work(*app)) << "a new image counts as changed until saved";
    }
}

TEST(NewDocument, NotebookWithEachPaper) {
    for (uint32_t i = 0; i < kPaperColours.size(); ++i) {
        auto app = make_app_state(default_preferences());
        NewImageDialogState s;
        s.notebook = true;
        s.paper_index = i;
        s.width = 300;  // a notebook ignores the size and the background
        s.transparent = true;
        create_new_document(*app, s, 0);
        const Document& doc = app->doc;
        EXPECT_TRUE(doc.notebook);
        // A notebook starts as a 1×1 page without layers, whatever width the dialog held.
        EXPECT_EQ(doc.width, 1u);
        EXPECT_EQ(doc.height, 1u);
        EXPECT_TRUE(doc.layers.empty());
        EXPECT_EQ(doc.paper, kPaperColours[i].colour);
        EXPECT_TRUE(doc.paper_export);
        EXPECT_TRUE(doc.undo.empty() && doc.redo.empty());
        EXPECT_EQ(app->grid_mode, 1);
        EXPECT_EQ(app->current_tool, Tool::Pen);
        // The baseline is the largest 64-bit value, not the count of a saved state, and the
        // notebook counts as unsaved although it has no layer and no undo step.
        EXPECT_EQ(app->baseline_revision, std::numeric_limits<uint64_t>::max());
        EXPECT_TRUE(current_has_unsaved_work(*app)) << "closing it at once asks whether to save";
        EXPECT_EQ(app->status_text, "Caderno criado. Escreva onde quiser: a tela cresce junto.");
    }
    // The loop compares each paper with the table itself and would not notice a changed entry;
    // these two lines pin the actual colours.
    EXPECT_EQ(kPaperColours[1].colour, (Rgba{255, 244, 212, 255}));
    EXPECT_EQ(kPaperColours[2].colour, (Rgba{0, 6, 31, 255}));
}

TEST(NewDocument, EmptyStartDocumentIsReusedAPageGetsANewTab) {
    TempDir dir;
    auto app = test::state_in(dir);
    NewImageDialogState s;
    // The state starts with one empty document, which the first image takes over, so there is
    // still one tab.
    create_new_document(*app, s, 0);
    EXPECT_EQ(app->docs.size(), 1u);
    create_new_document(*app, s, 0);
    EXPECT_EQ(app->docs.size(), 2u);
    EXPECT_EQ(app->current_doc, 1u);
    ASSERT_TRUE(app->docs[0]);
    // The newest image is the current document in app->doc; the earlier one is reached through its
    // tab's entry.
    EXPECT_EQ(app->docs[0]->doc.width, 1920u) << "the first image stays in its tab";
}

class NewImageWindow : public HeadlessUi {
protected:
    // The keys are handled before the window is drawn, so a dialog closed by Escape or Enter is
    // already gone when its step runs. The context is passed by reference so that a test can read
    // afterwards whether the event was consumed.
    void frame(FrameContext& fx) {
        new_image_dialog_keys(*app_, fx);
        ImGui::NewFrame();
        new_image_dialog_step(*app_, 1.0);
        ImGui::Render();
    }
    static FrameContext key(Key k) {
        FrameContext fx;
        InputEvent e;
        e.key = k;
        fx.events.push_back(e);
        return fx;
    }
};

TEST_F(NewImageWindow, ShownWhileOpenAndCancelKeepsTheGradientColours) {
    app_->clipboard.port = std::make_shared<test::FakeClipboard>();
    open_new_image_dialog(*app_);
    FrameContext none;
    frame(none);
    EXPECT_TRUE(shown("Nova imagem###new_image"));
    // The state is edited directly, standing in for the user's changes in the window.
    app_->new_image_dialog->colour_1 = {7, 8, 9, 255};
    app_->new_image_dialog->gradient_angle = 120;
    FrameContext esc = key(Key::Escape);
    frame(esc);
    EXPECT_TRUE(esc.events[0].consumed) << "the shortcuts never see it";
    EXPECT_FALSE(app_->new_image_dialog);
    // Cancelling still writes the gradient settings to the preferences, from where the next
    // opening reads them.
    EXPECT_EQ(app_->prefs.grad_c1, (Rgba{7, 8, 9, 255}));
    EXPECT_EQ(app_->prefs.grad_angle, 120.0f);
    EXPECT_EQ(app_->doc.width, 0u) << "nothing made";
    frame(none);
    EXPECT_FALSE(shown("Nova imagem###new_image"));
}

// Ticking the gradient makes the window taller than a 520-pixel main window: it stays
// inside, and what does not fit scrolls, so "Criar" can still be reached.
TEST_F(NewImageWindow, AGrowingWindowStaysInsideTheMainWindow) {
    app_->clipboard.port = std::make_shared<test::FakeClipboard>();
    open_new_image_dialog(*app_);
    FrameContext none;
    frame(none);
    app_->new_image_dialog->gradient = true;
    // Dear ImGui sizes a window from the content measured in an earlier frame, so the new height
    // needs a few frames to settle.
    for (int i = 0; i < 4; ++i) frame(none);
    const ImGuiWindow* w = shown("Nova imagem###new_image");
    ASSERT_TRUE(w);
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    EXPECT_GE(w->Pos.y, 0.0f);
    EXPECT_LE(w->Pos.y + w->Size.y, display.y);
    EXPECT_GE(w->Pos.x, 0.0f);
    EXPECT_LE(w->Pos.x + w->Size.x, display.x);
    // Content, padding above and below, and the title bar must fit the height, with one pixel to
    // spare for rounding; otherwise the window must be able to scroll.
    const bool all_shown = w->ContentSize.y + w->WindowPadding.y * 2 + w->TitleBarHeight() <= w->Size.y + 1.0f;
    EXPECT_TRUE(all_shown || w->ScrollMax.y > 0.0f) << "content " << w->ContentSize.y << " in " << w->Size.y;
}

TEST_F(NewImageWindow, EnterCreates) {
    app_->clipboard.port = std::make_shared<test::FakeClipboard>();
    open_new_image_dialog(*app_);
    // Preset 4 is 800×600, unlike the first preset the dialog opens with, so the final size shows
    // that the chosen one was used.
    choose_size_preset(*app_->new_image_dialog, 4);
    // While a size is typed into a field, Enter is the field's: it takes the number.
    FrameContext typing = key(Key::Enter);
    // With a text field focused the same key must pass through unconsumed and leave the dialog
    // open; the second Enter, without focus, creates the image.
    typing.text_field_focused = true;
    frame(typing);
    EXPECT_FALSE(typing.events[0].consumed);
    ASSERT_TRUE(app_->new_image_dialog);
    FrameContext enter = key(Key::Enter);
    frame(enter);
    EXPECT_FALSE(app_->new_image_dialog);
    EXPECT_EQ(app_->doc.width, 800u);
    EXPECT_EQ(app_->status_text, "Nova imagem 800×600 criada.");
}

}  // namespace
}  // namespace bw
