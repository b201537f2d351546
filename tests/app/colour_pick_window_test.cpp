// The eyedroppers in the program's real window loop on a private Xvfb server, driven by
// xdotool as by a user: the Eyedropper tool clicked on the canvas gives the page's colour
// to the tool it came from and the status line says so; a colour row's eyedropper button
// starts the on-screen pick, and a click on the canvas in the frozen screen brings that
// colour back into the row's colour button. Each run ends with a screenshot, kept in the
// build folder. Skips when Xvfb, xdotool or ImageMagick is missing; the
// status line is read back with tesseract when it is installed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/canvas/canvas_view.h"
#include "app/canvas/eyedropper_tool.h"
#include "app/capture/capture_flow.h"
#include "app/shell/create_app.h"
#include "app/settings/fonts.h"
#include "app/platform/window.h"
#include "app/widgets/colour_widgets.h"
#include "core/formats/picture_decode.h"
#include "imgui.h"
#include "imgui_internal.h"
#include "private_xvfb.h"

namespace bw {
namespace {

constexpr Rgba kLeft{230, 30, 40, 255}, kRight{10, 200, 255, 255};

// A 400 × 300 page, its left half one colour and its right half another.
void two_colour_page(AppState& app) {
    Document& d = app.doc;
    d.width = 400;
    d.height = 300;
    PixelBuffer px(400, 300);
    for (uint32_t y = 0; y < 300; ++y)
        for (uint32_t x = 0; x < 400; ++x) std::copy_n((x < 200 ? kLeft : kRight).begin(), 4, px.pixel(x, y));
    Layer l;
    l.id = d.new_layer_id();
    l.name = "Fundo";
    l.content = PixelContent{SharedPixels(std::move(px)), std::nullopt, std::nullopt, 0, 0};
    d.layers.push_back(std::move(l));
    d.current_layer = d.layers.back().id;
}

// The top-left corner of the program's window on the screen.
std::optional<PointF> window_origin() {
    FILE* p = popen("xdotool search --name '^Brushwright$' getwindowgeometry --shell 2>/dev/null", "r");
    if (!p) return std::nullopt;
    char line[256];
    std::optional<float> x, y;
    while (std::fgets(line, sizeof line, p)) {
        if (std::strncmp(line, "X=", 2) == 0) x = std::stof(line + 2);
        if (std::strncmp(line, "Y=", 2) == 0) y = std::stof(line + 2);
    }
    pclose(p);
    if (!x || !y) return std::nullopt;
    return PointF{*x, *y};
}

void run_to_end(std::vector<std::string> args) {
    const pid_t pid = test::spawn(std::move(args));
    waitpid(pid, nullptr, 0);
}

// A click of the primary button at a point of the screen.
void click_screen(PointF at) {
    run_to_end({"xdotool", "mousemove", std::to_string(static_cast<int>(at.x)), std::to_string(static_cast<int>(at.y)),
                "sleep", "0.2", "click", "1"});
}

// The screen as a picture, also kept as a file for a look.
std::optional<PixelBuffer> screenshot(const std::string& name) {
    const std::filesystem::path file = std::filesystem::path(BW_BINARY_DIR) / name;
    run_to_end({"import", "-window", "root", file.string()});
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    Result<PixelBuffer> r = decode_picture(bytes, "png");
    if (!r) return std::nullopt;
    return std::move(*r);
}

// What tesseract reads in a strip of a screenshot (light text on a dark ground), without
// blanks; empty when it cannot read.
std::string read_text(const std::string& shot, PointF at, int width, int height) {
    const std::string strip = (std::filesystem::path(BW_BINARY_DIR) / "status_strip.png").string();
    run_to_end({"convert", (std::filesystem::path(BW_BINARY_DIR) / shot).string(), "-crop",
                std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(static_cast<int>(at.x)) +
                    "+" + std::to_string(static_cast<int>(at.y)),
                "+repage", "-resize", "400%", "-colorspace", "Gray", "-negate", "-normalize", strip});
    FILE* p = popen(("tesseract " + strip + " - --psm 7 2>/dev/null").c_str(), "r");
    if (!p) return {};
    std::string text;
    char buf[256];
    while (std::fgets(buf, sizeof buf, p))
        for (const char* c = buf; *c; ++c)
            if (*c != ' ' && *c != '\n') text += *c;
    pclose(p);
    return text;
}

// A pixel of the screenshot; transparent black off its edges.
Rgba screen_pixel(const PixelBuffer& shot, PointF at) {
    if (!(at.x >= 0 && at.y >= 0 && at.x < shot.width && at.y < shot.height)) return {0, 0, 0, 0};
    const uint8_t* p = shot.pixel(static_cast<uint32_t>(at.x), static_cast<uint32_t>(at.y));
    return {p[0], p[1], p[2], p[3]};
}

// The program's frame steps in the real window loop on the two-colour page, with a script
// run after each frame's interface that returns true when the run is over (or after 20
// seconds).
class ScriptedRun final : public AppFrames {
public:
    using Script = std::function<bool(AppState&, int frame)>;
    explicit ScriptedRun(Script script) : AppFrames(make_app_state(default_preferences())), script_(std::move(script)) {
        two_colour_page(app());
    }

    void ui(FrameContext& fx) override {
        AppFrames::ui(fx);
        const bool over = script_(app(), ++frames_);
        if (over || std::chrono::steady_clock::now() - start_ > std::chrono::seconds(20)) fx.requests.close = true;
        fx.request_repaint_after(0.02);
    }

private:
    Script script_;
    int frames_ = 0;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

class ColourPickWindow : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool", "import", "convert"})
            if (!test::on_path(tool)) GTEST_SKIP() << tool << " missing";
        xvfb_ = std::make_unique<test::PrivateXvfb>("1280x800x24");
        ASSERT_TRUE(xvfb_->ok()) << "Xvfb did not start";
    }

    void run(ScriptedRun::Script script) {
        const auto create = [&]() -> std::unique_ptr<platform::FrameHandler> {
            load_interface_fonts(*ImGui::GetIO().Fonts, shrunk_text_size(kToolkitTextSize));
            return std::make_unique<ScriptedRun>(std::move(script));
        };
        const Status s = platform::run_window(platform::WindowOptions{}, create);
        ASSERT_TRUE(s) << s.error();
    }

    std::unique_ptr<test::PrivateXvfb> xvfb_;
};

TEST_F(ColourPickWindow, EyedropperToolPicksFromTheCanvas) {
    std::optional<PointF> origin;
    std::string status;
    Tool tool_after = Tool::Eyedropper;
    Rgba rect_colour{};
    std::optional<PixelBuffer> shot;
    PointF status_line;  // the status line's top-left corner in the window
    int picked_at = 0;
    run([&](AppState& app, int frame) {
        if (frame == 5) {
            origin = window_origin();
            if (!origin) return true;
            make_tool_current(app, Tool::Rectangle);
            make_tool_current(app, Tool::Eyedropper);
            const PointF at = canvas_view(app).to_screen({300.5f, 150.5f});
            click_screen({origin->x + at.x, origin->y + at.y});
        }
        if (frame > 5 && !picked_at && !app.status_text.empty()) picked_at = frame;
        if (picked_at && frame == picked_at + 5) {
            status = app.status_text;
            tool_after = app.current_tool;
            rect_colour = app.prefs.styles.rect.stroke;
            status_line = {app.canvas_rect.min.x, app.canvas_rect.max.y};
            shot = screenshot("eyedropper_tool_pick.png");
            return true;
        }
        return false;
    });
    ASSERT_TRUE(origin) << "the window was not found";
    EXPECT_EQ(status, "Cor capturada: RGB(10, 200, 255)  #0AC8FF  (Retângulo)");
    EXPECT_EQ(tool_after, Tool::Rectangle) << "back to the tool it came from";
    EXPECT_EQ(rect_colour, kRight);
    ASSERT_TRUE(shot) << "no screenshot";
    // The status line shows it (the hexadecimal code is too much for the text reader).
    if (test::on_path("tesseract") && test::on_path("convert")) {
        const std::string text =
            read_text("eyedropper_tool_pick.png", {origin->x + status_line.x, origin->y + status_line.y}, 600, 22);
        EXPECT_NE(text.find("capturada:RGB(10,200,255)"), std::string::npos) << text;
    }
}

TEST_F(ColourPickWindow, RowEyedropperPicksFromTheScreen) {
    Rgba row_colour{0, 0, 0, 255};
    bool row_changed = false;
    std::optional<PointF> origin;
    PointF dropper, button, canvas_point;
    int overlay_frames = 0, changed_at = 0;
    std::optional<PixelBuffer> shot;
    run([&](AppState& app, int frame) {
        // A small window of our own holding one colour row, over the canvas's lower left.
        ImGui::SetNextWindowPos(ImVec2(app.canvas_rect.min.x + 20, app.canvas_rect.max.y - 90));
        ImGui::Begin("Cores", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings);
        const ImVec2 row = ImGui::GetCursorScreenPos();
        if (colour_row("Cor", row_colour)) row_changed = true;
        ImGui::End();
        const float text = ImGui::CalcTextSize("Cor").x, gap = ImGui::GetStyle().ItemSpacing.x;
        button = {row.x + text + gap + 18, row.y + 9};
        dropper = {row.x + text + gap + 36 + gap + 10, row.y + 10};

        if (frame == 5) {
            origin = window_origin();
            if (!origin) return true;
            canvas_point = canvas_view(app).to_screen({300.5f, 150.5f});
            click_screen({origin->x + dropper.x, origin->y + dropper.y});
        }
        const auto& picker = app.capture.flow.screen_picker;
        // A few frames of the overlay first, so that its window is mapped and grabbing.
        if (picker && picker->picker_texture != 0 && ++overlay_frames == 10)
            click_screen({origin->x + canvas_point.x, origin->y + canvas_point.y});
        if (row_changed && !changed_at) changed_at = frame;
        if (changed_at && frame == changed_at + 5) {
            shot = screenshot("row_eyedropper_pick.png");
            return true;
        }
        return false;
    });
    ASSERT_TRUE(origin) << "the window was not found";
    ASSERT_GT(overlay_frames, 0) << "the frozen screen never showed";
    EXPECT_TRUE(row_changed);
    EXPECT_EQ(row_colour, kRight);
    ASSERT_TRUE(shot) << "no screenshot";
    // The row's colour button shows the picked colour (inside its 1-pixel outline).
    const Rgba shown = screen_pixel(*shot, {origin->x + button.x, origin->y + button.y});
    EXPECT_EQ(shown, kRight);
}

TEST_F(ColourPickWindow, PickerDrawsItsSquareAndHueBar) {
    Rgba colour{30, 120, 230, 255};
    std::optional<PointF> origin;
    PointF button, square;  // the button's middle, the drawn square's top-left corner
    float bar_top = 0;      // the drawn hue bar's top, from the square's
    bool opened = false;
    std::optional<PixelBuffer> shot;
    run([&](AppState& app, int frame) {
        ImGui::SetNextWindowPos(ImVec2(app.canvas_rect.min.x + 20, app.canvas_rect.min.y + 20));
        ImGui::Begin("Cores", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings);
        const ImVec2 at = ImGui::GetCursorScreenPos();
        colour_picker_button("c", colour);
        ImGui::End();
        button = {at.x + 18, at.y + 9};
        if (GImGui->OpenPopupStack.Size > 0 && GImGui->OpenPopupStack[0].Window) {
            const ImVec2 o = GImGui->OpenPopupStack[0].Window->DC.CursorStartPos;
            square = {o.x + 10, o.y + 10};
            bar_top = 200 + ImGui::GetStyle().ItemSpacing.y;
            opened = true;
        }
        if (frame == 5) {
            origin = window_origin();
            if (!origin) return true;
            click_screen({origin->x + button.x, origin->y + button.y});
        }
        if (frame == 30) {
            shot = screenshot("colour_picker.png");
            return true;
        }
        return false;
    });
    ASSERT_TRUE(origin) << "the window was not found";
    ASSERT_TRUE(opened) << "the picker never opened";
    ASSERT_TRUE(shot) << "no screenshot";
    const auto px = [&](float x, float y) {
        return screen_pixel(*shot, {origin->x + square.x + x, origin->y + square.y + y});
    };
    const auto near = [](Rgba got, Rgb want, int tolerance) {
        for (int c = 0; c < 3; ++c)
            if (std::abs(int{got[c]} - int{want[c]}) > tolerance) return false;
        return true;
    };
    // The corner pixels of the 180 × 180 square, then the ends of the hue bar below it:
    // white at the top left, black along the bottom, the full colour at the top right, red
    // at both ends of the bar. Vertex colours blend towards the neighbouring vertex across a
    // pixel, hence the small tolerance.
    const Rgb full = rgb_from_hsva({hsva_from_rgb({30, 120, 230}).h, 1, 1, 1});
    EXPECT_TRUE(near(px(0, 0), {255, 255, 255}, 12));
    EXPECT_TRUE(near(px(0, 179), {0, 0, 0}, 12));
    EXPECT_TRUE(near(px(179, 179), {0, 0, 0}, 12));
    EXPECT_TRUE(near(px(179, 0), full, 12));
    EXPECT_TRUE(near(px(0, bar_top + 8), {255, 0, 0}, 12));
    EXPECT_TRUE(near(px(179, bar_top + 8), {255, 0, 0}, 12));
}

}  // namespace
}  // namespace bw
