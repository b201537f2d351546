// The resize, colour and selection dialogs: the resize window's size rules, and each window
// drawn headless while its record is present.
#include <gtest/gtest.h>

#include "app/commands/colour_commands.h"
#include "app/commands/selection_ops_commands.h"
#include "app/dialogs/resize_dialog.h"
#include "app/shell/dialog_windows.h"
#include "headless_ui.h"

namespace bw {
namespace {

// With the ratio kept, the other side follows the 1920 × 1080 original: 960 × 1080 / 1920 = 540,
// and 1 px gives 0.56, rounded to 1. A height of 16000 would need a width of 28444, so the width
// stops at 16384 while the height stays as asked.
TEST(ResizeDialog, ProposalsFollowTheLimitsAndTheRatio) {
    struct Case {
        const char* what;
        bool keep_ratio, width_side;
        double value;
        uint32_t w, h;
    };
    const Case cases[] = {
        {"50 % of the width with the ratio kept", true, true, 960, 960, 540},
        {"0 px is 1 px; the height follows", true, true, 0, 1, 1},
        {"20000 px is 16384", false, true, 20000, 16384, 1080},
        {"a fraction is rounded half away", false, false, 500.5, 1920, 501},
        {"the height leads the width", true, false, 2160, 3840, 2160},
        {"a side that would pass the limit stops at it", true, false, 16000, 16384, 16000},
    };
    for (const Case& c : cases) {
        ResizeDialogState s{1920, 1080, ResizeFilter::Auto, c.keep_ratio};
        propose_resize_side(s, c.width_side, c.value, 1920, 1080);
        EXPECT_EQ(s.width, c.w) << c.what;
        EXPECT_EQ(s.height, c.h) << c.what;
    }
    EXPECT_FALSE(resize_can_apply({1920, 1080, ResizeFilter::Auto, true}, 1920, 1080)) << "the same size";
    // Both sides are within 16384, but the product is about 268 million pixels. The next check,
    // 16384 × 7000, is about 115 million and passes.
    EXPECT_FALSE(resize_can_apply({16384, 16384, ResizeFilter::Auto, false}, 1920, 1080)) << "over 120 million";
    EXPECT_TRUE(resize_can_apply({16384, 7000, ResizeFilter::Auto, false}, 1920, 1080));
}

// Gives the headless app a 1920 × 1080 page with one current pixel layer, so that the dialogs have
// a document and a layer to open on.
class DocumentDialogs : public HeadlessUi {
protected:
    void SetUp() override {
        HeadlessUi::SetUp();
        Document& doc = app_->doc;
        doc.width = 1920;
        doc.height = 1080;
        Layer l;
        l.id = doc.new_layer_id();
        l.content = PixelContent{SharedPixels(PixelBuffer(1920, 1080)), std::nullopt, std::nullopt, 0, 0};
        doc.layers.push_back(l);
        doc.current_layer = l.id;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            ImGui::NewFrame();
            // A new context for each frame, so nothing in it carries over from the frame before.
            FrameContext fx;
            dialog_windows(*app_, fx);
            ImGui::Render();
        }
    }
};

// The three records are independent, so the windows can be open together, and resetting one record
// is enough to close its window.
TEST_F(DocumentDialogs, EachWindowIsShownWhileItsRecordIsPresent) {
    open_resize_dialog(*app_);
    EXPECT_EQ(app_->resize_dialog->width, 1920u);
    EXPECT_TRUE(app_->resize_dialog->keep_ratio);
    open_colour_dialog(*app_, true);
    open_selection_ops_dialog(*app_, SelectionOpsKind::Stroke);
    frames(2);
    EXPECT_TRUE(shown("###resize_dialog"));
    EXPECT_TRUE(shown("###colour_dialog"));
    EXPECT_TRUE(shown("###selection_ops_dialog"));
    // Drawing changes none of the settings.
    EXPECT_EQ(app_->resize_dialog->height, 1080u);
    EXPECT_EQ(app_->selection_ops_dialog->thickness, 4.0f);
    EXPECT_EQ(app_->selection_ops_dialog->placement, BorderPlacement::Centred);

    app_->resize_dialog.reset();
    app_->colour_dialog.reset();
    // Both kinds use the same record: opening one replaces the kind shown before, and the frame
    // drawn for each runs its part of the window.
    for (SelectionOpsKind kind : {SelectionOpsKind::Modify, SelectionOpsKind::Fill}) {
        open_selection_ops_dialog(*app_, kind);
        frames(1);
    }
    EXPECT_FALSE(shown("###resize_dialog"));
    EXPECT_FALSE(shown("###colour_dialog"));
    EXPECT_TRUE(shown("###selection_ops_dialog"));
}

}  // namespace
}  // namespace bw
