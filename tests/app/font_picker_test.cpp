// The font combo box and its list, driven with the pointer in a headless interface frame,
// over the fixture font folder.
#include "app/widgets/font_picker.h"

#include <gtest/gtest.h>

#include "app/widgets/ui_images.h"
#include "headless_ui.h"
#include "render/font_fixtures.h"

namespace bw {
namespace {

class FontPicker : public HeadlessUi {
protected:
    void SetUp() override {
        HeadlessUi::SetUp();
        use_fixture_fonts();
    }

    // One frame of a panel of `width` points holding the combo; the combo's rectangle is kept.
    bool frame(float width = 400) {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(width, 500));
        ImGui::Begin("panel", nullptr, ImGuiWindowFlags_NoDecoration);
        const bool chosen = font_combo(font_);
        combo_min_ = ImGui::GetItemRectMin();
        combo_max_ = ImGui::GetItemRectMax();
        ImGui::End();
        ImGui::Render();
        hovered_ = take_hovered_font();
        return chosen;
    }

    // Presses and releases the primary button at a point; true when a frame a choice.
    // reported a choice. A list that opens settles its place over the next frames.
    bool click(ImVec2 at, float width = 400) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = at;
        bool chosen = frame(width);
        io.MouseDown[0] = true;
        chosen |= frame(width);
        io.MouseDown[0] = false;
        for (int i = 0; i < 3; ++i) chosen |= frame(width);
        return chosen;
    }

    void hover(ImVec2 at) {
        ImGui::GetIO().MousePos = at;
        frame();
        frame();
    }

    ImVec2 combo_centre() const { return ImVec2((combo_min_.x + combo_max_.x) / 2, (combo_min_.y + combo_max_.y) / 2); }

    // The open list's window, or null.
    static ImGuiWindow* list() {
        for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
            if (w->Active && (w->Flags & ImGuiWindowFlags_Popup) && std::string_view(w->Name).starts_with("##Combo"))
                return w;
        return nullptr;
    }

    // The centre of entry `i` of the open list: 0 the default entry, then the families.
    static ImVec2 entry(size_t i) {
        ImGuiWindow* w = list();
        const float spacing = ImGui::GetStyle().ItemSpacing.y;
        const float first = ImGui::GetFrameHeight() - ImGui::GetStyle().FramePadding.y * 2;  // a selectable's height
        const float y = w->DC.CursorStartPos.y + (i == 0 ? first / 2
                                                          : first + spacing + (static_cast<float>(i) - 1) *
                                                                                  (kFontRowHeight + spacing) +
                                                                kFontRowHeight / 2);
        return ImVec2(w->DC.CursorStartPos.x + 40, y);
    }

    std::string font_;
    std::optional<std::string> hovered_;
    ImVec2 combo_min_, combo_max_;
};

TEST_F(FontPicker, HoverPublishesTheFamilyAndAClickChoosesIt) {
    const std::vector<std::string>& families = font_family_names();
    ASSERT_GE(families.size(), 4u);
    frame();
    EXPECT_FALSE(list());
    click(combo_centre());
    ASSERT_TRUE(list()) << "a click opens the list";

    hover(entry(0));
    EXPECT_EQ(hovered_, std::string()) << "the default entry publishes the empty text";
    hover(entry(4));
    EXPECT_EQ(hovered_, families[3]);

    EXPECT_TRUE(click(entry(4)));
    EXPECT_EQ(font_, families[3]);
    frame();
    EXPECT_FALSE(list()) << "a choice closes the list";
    EXPECT_FALSE(hovered_) << "nothing is published while the list is closed";

    // The current family again still counts; the default entry empties the value.
    click(combo_centre());
    EXPECT_TRUE(click(entry(4)));
    EXPECT_EQ(font_, families[3]);
    click(combo_centre());
    EXPECT_TRUE(click(entry(0)));
    EXPECT_EQ(font_, "");
}

TEST_F(FontPicker, TheListIsAtLeast280PointsWideInANarrowPanel) {
    frame(150);
    click(ImVec2(combo_min_.x + 20, combo_centre().y), 150);  // the combo runs past the panel's edge
    ImGuiWindow* w = list();
    ASSERT_TRUE(w);
    EXPECT_GE(w->ContentSize.x, kFontRowMinWidth);
}

TEST(FontPreviewImages, TheLoaderAnswersOnlyPreviewAddressesOfFamiliesItCanShow) {
    use_fixture_fonts();
    const std::optional<PixelBuffer> sans = load_font_preview_image("bw-preview:Fixture Sans");
    ASSERT_TRUE(sans);
    EXPECT_GT(sans->width, sans->height);
    EXPECT_FALSE(load_font_preview_image("bw-preview:"));
    EXPECT_FALSE(load_font_preview_image("bw-preview:No Such Family"));
    EXPECT_FALSE(load_font_preview_image("file:///Fixture Sans"));
    EXPECT_FALSE(load_font_preview_image("Fixture Sans"));
}

}  // namespace
}  // namespace bw
