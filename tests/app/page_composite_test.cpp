// The canvas's composed picture: composed once, again only where a stroke changed it, and
// whole when anything else that shows changes.
#include "app/canvas/page_composite.h"

#include <gtest/gtest.h>

#include "canvas_fakes.h"
#include "imgui.h"

namespace bw {
namespace {

using test::FakeGpu;
using test::FakeTargets;

// A small page drawn through fake textures and fake offscreen targets; tests read from FakeTargets
// which rectangles were composed. `app` must stay declared before `doc`, because the reference is
// bound to the document inside it.
struct PageComposite : ::testing::Test {
    std::unique_ptr<AppState> app = test::page_state(2000, 1000);
    Document& doc = app->doc;
    TextureBackend gpu = FakeGpu::backend();
    ImGuiContext* ctx = nullptr;

    // The fakes keep their records in static members that outlive a test, so they are cleared
    // before the backend is set up.
    void SetUp() override {
        FakeGpu::reset();
        FakeTargets::composed.clear();
        FakeTargets::add_to(gpu);
        ctx = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        // Without this Dear ImGui would read and write its settings file in the working directory,
        // and one run could affect the next.
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(1200, 900);
        unsigned char* px;
        int w, h;
        // The font atlas has to be built before the first NewFrame, which asserts otherwise; the
        // returned pixels themselves are not used.
        io.Fonts->GetTexDataAsRGBA32(&px, &w, &h);
        // The canvas is 1000 by 800 points. At zoom 0.5 a page pixel covers half a point, counted
        // from the canvas corner (100, 50) as the pan is zero.
        app->canvas_rect = {{100, 50}, {1100, 850}};
        app->view_zoom = 0.5f;
        app->view_pan = {0, 0};
    }
    void TearDown() override {
        // The composite is given back through the same backend that made it, while the app state
        // and the ImGui context still exist.
        release_page_composite(*app, gpu);
        ImGui::DestroyContext(ctx);
    }
    // One frame: the textures, then the picture.
    void frame() {
        // Emptied every time, so after a call the list holds the rectangles of that frame alone.
        FakeTargets::composed.clear();
        refresh_layer_textures(*app, gpu);
        ImGui::NewFrame();
        // The picture goes into a window's draw list, so a window has to be open around the call.
        ImGui::Begin("canvas");
        draw_page_picture(*app, ImGui::GetWindowDrawList(), canvas_view(*app), app->canvas_rect, gpu);
        ImGui::End();
        ImGui::Render();
    }
};

TEST_F(PageComposite, AStrokeRecomposesOnlyWhereItPainted) {
    frame();
    ASSERT_EQ(FakeTargets::composed.size(), 1u);
    EXPECT_EQ(FakeTargets::composed[0].min, app->canvas_rect.min) << "first the whole canvas";
    frame();
    EXPECT_TRUE(FakeTargets::composed.empty()) << "nothing changed";

    // The rectangle is given by its two corners, in pixels, so this is a 64 by 64 patch.
    doc.mark_dirty(doc.layers[0].id, {400, 200, 464, 264});
    frame();
    ASSERT_EQ(FakeTargets::composed.size(), 1u);
    const ScreenRect r = FakeTargets::composed[0];
    // Pixels 400..464 at half size from (100, 50), with 6 points to spare for the smaller
    // copies' blocks and their smoothing.
    EXPECT_EQ(r.min, (PointF{294, 144}));
    // Worked out: the left side is 100 + 400 × 0.5 − 6 = 294 and the right side 100 + 464 × 0.5 +
    // 6 = 338; the top is 50 + 100 − 6 = 144 and the bottom 50 + 132 + 6 = 188.
    EXPECT_EQ(r.max, (PointF{338, 188}));
}

TEST_F(PageComposite, AnythingElseThatShowsRecomposesTheWhole) {
    frame();
    struct Case {
        const char* what;
        void (*change)(AppState&);
    };
    // The changes pile up, since every case works on the state the one before left behind. Hiding
    // the layer therefore comes last, while the others still have a visible layer 0 to act on.
    const Case cases[] = {
        {"the view pans", [](AppState& a) { a.view_pan.x += 3; }},
        {"a layer fades", [](AppState& a) { a.doc.layers[0].opacity = 0.5f; }},
        {"a layer moves", [](AppState& a) { a.doc.layers[0].pixels()->x += 1; }},
        {"the grid shows", [](AppState& a) { a.grid_mode = 1; }},
        {"a layer comes", [](AppState& a) {
             Layer l;
             l.id = a.doc.new_layer_id();
             l.content = PixelContent{SharedPixels(PixelBuffer(10, 10, std::vector<uint8_t>(400, 255))), {}, {}, 5, 5};
             a.doc.layers.push_back(std::move(l));
         }},
        {"a layer hides", [](AppState& a) { a.doc.layers[0].visible = false; }},
    };
    for (const Case& c : cases) {
        c.change(*app);
        frame();
        ASSERT_EQ(FakeTargets::composed.size(), 1u) << c.what;
        EXPECT_EQ(FakeTargets::composed[0].max, app->canvas_rect.max) << c.what;
    }
    // A stroke on a hidden layer shows nowhere.
    doc.layers[0].visible = false;
    // This frame takes in any pending change, so the next one can only react to the dirty mark.
    frame();
    doc.mark_dirty(doc.layers[0].id, {0, 0, 8, 8});
    frame();
    EXPECT_TRUE(FakeTargets::composed.empty());
}

TEST_F(PageComposite, WithoutOffscreenPicturesEverythingIsDrawnStraight) {
    // Only this test's copy of the backend loses the function. TearDown still runs the release
    // with it, so releasing must also work when no target was ever made.
    gpu.create_target = nullptr;
    frame();
    EXPECT_TRUE(FakeTargets::composed.empty());
    EXPECT_EQ(FakeTargets::live, 0u);
}

TEST(PageEdge, OnlyAPalePageOnItsOwnColourGetsAnEdge) {
    struct Case {
        Rgba pixel;
        bool night;
        bool edge;
    };
    // The edge depends on the theme as well as the pixel: the grey 2A2A2A gets one by day and
    // 0B0F17 gets one by night. The pixel must also be opaque, as the same grey with alpha 200
    // gets none.
    const Case cases[] = {
        {{255, 255, 255, 255}, true, false},
        {{0x2A, 0x2A, 0x2A, 255}, false, true},
        {{0x2A, 0x2A, 0x2A, 200}, false, false},
        {{0x0B, 0x0F, 0x17, 255}, true, true},
        {{0, 0, 0, 0}, false, false},
    };
    for (const Case& c : cases) {
        auto app = test::page_state(4, 4);
        app->prefs.night_theme = c.night;
        // The cases differ only in this one pixel of the page and in the theme, so the answer has
        // to come from those two.
        uint8_t* p = layer_pixels_mut(*app->doc.layers[0].pixels()).pixel(0, 0);
        std::copy(c.pixel.begin(), c.pixel.end(), p);
        EXPECT_EQ(page_needs_edge(*app), c.edge) << int(c.pixel[0]) << " alpha " << int(c.pixel[3]);
    }
}

}  // namespace
}  // namespace bw
