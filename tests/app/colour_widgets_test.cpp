// The colour widgets driven headless with a mouse and keys of our own: the picker's square,
// hue bar and code field, the button's popup, the swatches, and the colour row's on-screen
// eyedropper request and the colour delivered back to exactly that row.
#include "app/widgets/colour_widgets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/widgets/eyedrop_exchange.h"
#include "app/widgets/option_widgets.h"
#include "headless_ui.h"

namespace bw {
namespace {

constexpr ImGuiWindowFlags kPlain = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                    ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus;

class ColourWidgets : public HeadlessUi {
protected:
    void SetUp() override {
        HeadlessUi::SetUp();
        ImGuiIO& io = ImGui::GetIO();
        io.KeyMap[ImGuiKey_A] = 'A';
        io.KeyMap[ImGuiKey_Backspace] = 8;
    }

    // One frame of a plain window at (0, 0) whose contents `draw` gives; the content origin
    // is in `origin`.
    void frame(const std::function<void()>& draw) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = mouse_;
        io.MouseDown[0] = down_;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(700, 500));
        ImGui::Begin("widgets", nullptr, kPlain);
        origin = ImGui::GetCursorScreenPos();
        draw();
        ImGui::End();
        ImGui::Render();
    }

    void press(ImVec2 at, const std::function<void()>& draw) {
        mouse_ = at;
        down_ = true;
        frame(draw);
    }
    void move_to(ImVec2 at, const std::function<void()>& draw) {
        mouse_ = at;
        frame(draw);
    }
    void release(const std::function<void()>& draw) {
        down_ = false;
        frame(draw);
    }
    void click(ImVec2 at, const std::function<void()>& draw) {
        press(at, draw);
        release(draw);
    }
    void drag(ImVec2 from, ImVec2 to, const std::function<void()>& draw) {
        press(from, draw);
        for (int i = 1; i <= 4; ++i)
            move_to(ImVec2(from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4), draw);
        release(draw);
    }
    // Ctrl+A, then the text typed, each in a frame of its own.
    void retype(const char* text, const std::function<void()>& draw) {
        ImGuiIO& io = ImGui::GetIO();
        io.KeyCtrl = true;
        io.KeysDown['A'] = true;
        frame(draw);
        io.KeyCtrl = false;
        io.KeysDown['A'] = false;
        io.AddInputCharactersUTF8(text);
        frame(draw);
    }

    static bool popup_open() { return GImGui->OpenPopupStack.Size > 0; }

    // Where the last frame painted `rgb` in the window, and the highest alpha it was painted
    // with there (0 when nowhere).
    struct Painted {
        ImVec2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
        int alpha = 0;
        ImVec2 centre() const { return ImVec2((min.x + max.x) / 2, (min.y + max.y) / 2); }
    };
    static Painted painted(Rgb rgb) {
        Painted p;
        for (const ImDrawVert& v : ImGui::FindWindowByName("widgets")->DrawList->VtxBuffer) {
            const int a = static_cast<int>(v.col >> IM_COL32_A_SHIFT & 0xFF);
            if (a == 0 || (v.col & 0x00FFFFFFu) != IM_COL32(rgb[0], rgb[1], rgb[2], 0)) continue;
            p.min = ImVec2(std::min(p.min.x, v.pos.x), std::min(p.min.y, v.pos.y));
            p.max = ImVec2(std::max(p.max.x, v.pos.x), std::max(p.max.y, v.pos.y));
            p.alpha = std::max(p.alpha, a);
        }
        return p;
    }

    ImVec2 origin;
    ImVec2 mouse_{-100, -100};
    bool down_ = false;
};

// The picker drawn straight into the window, and where its parts are.
struct PickerAt {
    Rgb rgb;
    bool changed = false;
    ImVec2 o;

    void draw() {
        o = ImGui::GetCursorScreenPos();
        changed = colour_picker_contents(77, rgb);
    }
    // Points of the 180 × 180 square inside the 200 × 200 area, s and v from 0 to 1.
    ImVec2 square(float s, float v) const { return ImVec2(o.x + 10 + 180 * s, o.y + 190 - 180 * v); }
    ImVec2 hue(float h) const {
        return ImVec2(o.x + 10 + 180 * h, o.y + 200 + ImGui::GetStyle().ItemSpacing.y + 18);
    }
    ImVec2 code_field() const {
        const ImGuiStyle& st = ImGui::GetStyle();
        const float y = o.y + 200 + st.ItemSpacing.y + 36 + st.ItemSpacing.y + ImGui::GetFrameHeight() / 2;
        return ImVec2(o.x + ImGui::CalcTextSize("RGB(255, 255, 255)").x + st.ItemSpacing.x + 36, y);
    }
};

TEST_F(ColourWidgets, ValueDownToBlackAndUpAgainKeepsTheHue) {
    PickerAt p{{30, 120, 230}};
    const auto draw = [&] { p.draw(); };
    frame(draw);
    const PickerHsva blue = hsva_from_rgb(p.rgb);
    drag(p.square(0.5f, 0.5f), p.square(0.5f, -0.5f), draw);
    EXPECT_EQ(p.rgb, (Rgb{0, 0, 0}));
    drag(p.square(0.5f, 0), p.square(1.5f, 1.5f), draw);
    EXPECT_EQ(p.rgb, rgb_from_hsva({blue.h, 1, 1, 1})) << "blue again, not the red a black would give";

    // A colour set from outside replaces the kept state: its own hue from now on.
    p.rgb = {255, 0, 0};
    frame(draw);
    drag(p.square(0.5f, 0.5f), p.square(0.5f, -1), draw);
    drag(p.square(0.5f, 0), p.square(2, 2), draw);
    EXPECT_EQ(p.rgb, (Rgb{255, 0, 0}));
}

TEST_F(ColourWidgets, DragsKeepWorkingPastTheEdges) {
    PickerAt p{{40, 170, 60}};
    const auto draw = [&] { p.draw(); };
    frame(draw);
    press(p.square(0.5f, 0.5f), draw);
    move_to(ImVec2(-50, -50), draw);  // out of the window, up and left: s = 0, v = 1
    EXPECT_TRUE(p.changed);
    EXPECT_EQ(p.rgb, (Rgb{255, 255, 255}));
    move_to(ImVec2(650, 480), draw);  // down and right: v = 0
    EXPECT_EQ(p.rgb, (Rgb{0, 0, 0}));
    release(draw);

    // Full saturation and value, then the hue bar from end to end.
    drag(p.square(0.5f, 0.5f), p.square(1, 1), draw);
    press(p.hue(0.5f), draw);
    EXPECT_EQ(p.rgb, (Rgb{0, 255, 255}));
    move_to(ImVec2(p.hue(1).x + 300, p.hue(1).y + 100), draw);
    EXPECT_EQ(p.rgb, (Rgb{255, 0, 0})) << "the right end is red";
    move_to(ImVec2(-40, p.hue(0).y), draw);
    EXPECT_EQ(p.rgb, (Rgb{255, 0, 0}));
    release(draw);
    frame(draw);
    EXPECT_FALSE(p.changed) << "no change without the pointer at work";
}

TEST_F(ColourWidgets, TypedCodes) {
    PickerAt p{{10, 20, 30}};
    const auto draw = [&] { p.draw(); };
    frame(draw);
    click(p.code_field(), draw);
    ASSERT_NE(GImGui->ActiveId, 0u) << "the code field has the keyboard";
    retype("ff8000", draw);
    EXPECT_TRUE(p.changed);
    EXPECT_EQ(p.rgb, (Rgb{255, 128, 0}));
    for (const char* bad : {"#fff", "#gg8000", "#ff80001"}) {
        retype(bad, draw);
        EXPECT_FALSE(p.changed) << bad;
        EXPECT_EQ(p.rgb, (Rgb{255, 128, 0})) << bad;
    }
    retype("+0A0B0", draw);
    EXPECT_EQ(p.rgb, (Rgb{0, 160, 176}));
}

TEST_F(ColourWidgets, ButtonOpensAndClosesItsPicker) {
    Rgba colour{30, 120, 230, 77};
    ImVec2 button;
    bool changed = false;
    const auto draw = [&] {
        button = ImVec2(ImGui::GetCursorScreenPos().x + 18, ImGui::GetCursorScreenPos().y + 9);
        changed = colour_picker_button("c", colour);
        ImGui::Dummy(ImVec2(10, 400));  // room below the popup for the click outside
    };
    frame(draw);
    click(button, draw);
    EXPECT_TRUE(popup_open());
    click(button, draw);
    EXPECT_FALSE(popup_open()) << "a second click on the button closes it";
    click(button, draw);
    ASSERT_TRUE(popup_open());
    frame(draw);  // an auto-sized window takes its size in its second frame
    // The picker opens below the button: its square's middle turns the colour grey-blue.
    const ImVec2 square = GImGui->OpenPopupStack[0].Window->DC.CursorStartPos;
    drag(ImVec2(square.x + 10, square.y + 100), ImVec2(square.x + 10, square.y + 100), draw);
    EXPECT_TRUE(popup_open()) << "work inside keeps it open";
    EXPECT_EQ(colour[3], 77) << "alpha is never touched";
    EXPECT_EQ(colour[0], colour[1]) << "saturation 0 at the square's left edge";
    click(ImVec2(600, 480), draw);
    EXPECT_FALSE(popup_open()) << "a click outside closes it";
    EXPECT_FALSE(changed);
}

TEST_F(ColourWidgets, SwatchSetsTheColourAndClosesAPicker) {
    // The upper row's swatches, clicked while the lower row's picker is open (it opens
    // downwards, over its own swatches): the click outside closes it and still counts.
    Rgba upper{1, 2, 3, 40}, lower{9, 9, 9, 255};
    ImVec2 last_swatch, lower_row;
    bool changed = false;
    const auto draw = [&] {
        changed = colour_row("Cor##upper", upper);
        last_swatch = ImGui::GetItemRectMin();
        lower_row = ImGui::GetCursorScreenPos();
        colour_row("Cor##lower", lower);
    };
    frame(draw);
    const float step = 16 + ImGui::GetStyle().ItemSpacing.x;
    const ImVec2 button(lower_row.x + ImGui::CalcTextSize("Cor").x + ImGui::GetStyle().ItemSpacing.x + 18,
                        lower_row.y + 9);
    for (size_t i = 0; i < kPresetColours.size(); ++i) {
        click(button, draw);
        frame(draw);
        ASSERT_TRUE(popup_open()) << i;
        const ImVec2 at(last_swatch.x - (9 - static_cast<float>(i)) * step + 8, last_swatch.y + 8);
        press(at, draw);
        EXPECT_TRUE(changed) << i;
        release(draw);
        const Rgb& want = kPresetColours[i];
        EXPECT_EQ(upper, (Rgba{want[0], want[1], want[2], 40})) << i;
        EXPECT_FALSE(popup_open()) << i;
    }
    EXPECT_EQ(lower, (Rgba{9, 9, 9, 255}));
    click(ImVec2(last_swatch.x - 9 * step + 8, last_swatch.y + 8), draw);
    EXPECT_EQ(upper, (Rgba{230, 30, 40, 40})) << "and with no popup open";
}

TEST_F(ColourWidgets, DisabledControlsTakeNoClicksAndLookDisabled) {
    // The background section of the New image dialog while "Transparente" is on.
    Rgba c1{1, 2, 3, 255}, c2{201, 202, 203, 255};
    float angle = 0;
    bool disabled = false, changed = false;
    const auto draw = [&] {
        ImGui::BeginDisabled(disabled);
        changed = colour_row("Cor 1 (topo)", c1);
        gradient_direction_dial(c1, c2, angle, 50);
        ImGui::EndDisabled();
    };
    constexpr Rgb kRed = kPresetColours[0], kDialGround{70, 70, 70};
    frame(draw);
    const Painted red = painted(kRed), button = painted({1, 2, 3}), dial = painted(kDialGround);
    ASSERT_GT(red.max.x, red.min.x);
    ASSERT_GT(button.max.x, button.min.x);
    ASSERT_GT(dial.max.x, dial.min.x);
    for (const Painted& p : {red, button, dial}) EXPECT_EQ(p.alpha, 255);

    disabled = true;
    frame(draw);
    for (const Rgb rgb : {kRed, Rgb{1, 2, 3}, kDialGround}) {
        const int alpha = painted(rgb).alpha;
        EXPECT_GT(alpha, 0) << "still shown";
        EXPECT_LT(alpha, 255) << "drawn faded, as the toolkit draws its own disabled widgets";
    }
    click(red.centre(), draw);
    EXPECT_FALSE(changed);
    EXPECT_EQ(c1, (Rgba{1, 2, 3, 255})) << "a disabled swatch takes no click";
    click(button.centre(), draw);
    EXPECT_FALSE(popup_open());
    click(ImVec2(dial.max.x - 4, dial.centre().y), draw);
    EXPECT_EQ(angle, 0.0f);

    // Enabled again, the same clicks work.
    disabled = false;
    click(red.centre(), draw);
    EXPECT_TRUE(changed);
    EXPECT_EQ(c1, (Rgba{230, 30, 40, 255}));
    click(ImVec2(dial.max.x - 4, dial.centre().y), draw);
    EXPECT_EQ(angle, 270.0f);
}

TEST_F(ColourWidgets, PickedColourReachesOnlyTheRowThatAsked) {
    Rgba first{0, 0, 0, 255}, second{0, 0, 0, 9};
    bool first_changed = false, second_changed = false, show = true;
    uint64_t first_id = 0, second_id = 0;
    ImVec2 second_dropper;
    const auto draw = [&] {
        if (!show) return;
        first_changed = colour_row("Cor##1", first);
        ImGui::PushID("Cor##2");
        second_id = row_eyedropper_id();
        ImGui::PopID();
        ImGui::PushID("Cor##1");
        first_id = row_eyedropper_id();
        ImGui::PopID();
        const ImVec2 line = ImGui::GetCursorScreenPos();
        second_changed = colour_row("Cor##2", second);
        const ImGuiStyle& st = ImGui::GetStyle();
        second_dropper = ImVec2(line.x + ImGui::CalcTextSize("Cor").x + 36 + 2 * st.ItemSpacing.x + 10, line.y + 10);
    };
    frame(draw);
    ASSERT_NE(first_id, second_id);
    ASSERT_NE(second_id, 0u);

    click(second_dropper, draw);
    EXPECT_EQ(take_eyedrop_request(), second_id) << "the request names the second row";
    EXPECT_EQ(take_eyedrop_request(), 0u);

    // The frame delivers; the row takes it over the next time it is drawn, hidden or not
    // in between, and only that row changes.
    deliver_control_colour(second_id, Rgba{10, 200, 255, 255});
    show = false;
    frame(draw);
    show = true;
    frame(draw);
    EXPECT_TRUE(second_changed);
    EXPECT_FALSE(first_changed);
    EXPECT_EQ(second, (Rgba{10, 200, 255, 9}));
    EXPECT_EQ(first, (Rgba{0, 0, 0, 255}));
    frame(draw);
    EXPECT_FALSE(second_changed) << "taken once";
}

}  // namespace
}  // namespace bw
