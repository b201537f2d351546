/*
 * Checks how a stack of layers becomes one straight-alpha image, and the helpers around it. Exact
 * colours pin down order, clipping, opacity and rounding on small canvases. Pseudo-random layers
 * then compare routes that must give identical bytes: wide rows against one-pixel canvases, and
 * flatten_pixel against the whole page. The last tests cover cropping to visible pixels and the
 * alpha scan over a view.
 */
#include "core/render/flatten.h"

#include <gtest/gtest.h>

#include <cmath>

#include "render/test_layers.h"

namespace bw {
namespace {

using testing::filled_layer;
using testing::pixel_of;

// A w × h layer at (x, y) of pseudo-random bytes (colours and alphas) from `seed`.
Layer noisy_layer(LayerId id, uint32_t w, uint32_t h, int32_t x, int32_t y, uint32_t& seed) {
    Layer l = filled_layer(id, w, h, {0, 0, 0, 0}, x, y);
    for (uint8_t& b : l.pixels()->pixels.make_unique().data) {
        // The seed is the caller's and advances with each byte, so successive layers differ while
        // a run stays repeatable. The byte comes from bits 16 to 23 because the low bits of such a
        // generator repeat after short periods.
        seed = seed * 1103515245u + 12345u;
        b = static_cast<uint8_t>(seed >> 16);
    }
    return l;
}

TEST(Flatten, RefusesCanvasWithoutPixels) {
    EXPECT_FALSE(flatten_layers({}, 0, 10));
    EXPECT_FALSE(flatten_layers({}, 10, 0));
    // 536870912 pixels of 4 bytes make 2^31 bytes, one more than a signed 32-bit integer can hold.
    EXPECT_FALSE(flatten_layers({}, 536870912u, 1));
    const auto empty = flatten_layers({}, 3, 2);
    ASSERT_TRUE(empty);
    // No layers is not an error: 3 × 2 × 4 = 24 zero bytes.
    EXPECT_EQ(empty->data, std::vector<uint8_t>(24, 0));
}

TEST(Flatten, ComposesVisibleLayersBottomToTop) {
    std::vector<Layer> layers;
    layers.push_back(filled_layer(1, 4, 4, {0, 0, 255, 255}));
    layers.push_back(filled_layer(2, 2, 2, {255, 0, 0, 255}, 1, 1));
    Layer hidden = filled_layer(3, 4, 4, {0, 255, 0, 255});
    hidden.visible = false;
    layers.push_back(hidden);
    // Only its bottom right pixel falls on the canvas, at (0, 0).
    layers.push_back(filled_layer(4, 3, 3, {255, 255, 255, 255}, -2, -2));  // clipped, not shifted
    Layer bad = filled_layer(5, 4, 4, {9, 9, 9, 255});
    bad.pixels()->pixels.make_unique().data.resize(7);  // size and bytes disagree
    layers.push_back(bad);

    const auto flat = flatten_layers(layers, 4, 4);
    ASSERT_TRUE(flat);
    EXPECT_EQ(pixel_of(*flat, 0, 0), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(pixel_of(*flat, 1, 0), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(pixel_of(*flat, 1, 1), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixel_of(*flat, 2, 2), (Rgba{255, 0, 0, 255}));
    // Blue here shows that both the hidden green layer and the layer with too few bytes were
    // skipped, without failing the whole call.
    EXPECT_EQ(pixel_of(*flat, 3, 3), (Rgba{0, 0, 255, 255}));
}

TEST(Flatten, OpacityScalesAlphaAndKeepsColour) {
    struct Case {
        float opacity;
        int alpha;
    };
    // Opacity is clamped to 0 to 1 and NaN counts as 0, so 7 leaves the alpha at 200 and −1
    // removes the layer.
    for (const Case c : {Case{0.5f, 100}, Case{0.0f, 0}, Case{NAN, 0}, Case{7.0f, 200}, Case{-1.0f, 0}}) {
        SCOPED_TRACE(c.opacity);
        std::vector<Layer> layers;
        layers.push_back(filled_layer(1, 2, 2, {200, 100, 40, 200}));
        layers[0].opacity = c.opacity;
        const auto flat = flatten_layers(layers, 2, 2);
        ASSERT_TRUE(flat);
        const Rgba p = pixel_of(*flat, 0, 0);
        EXPECT_NEAR(p[3], c.alpha, 1);
        if (c.alpha) {
            EXPECT_NEAR(p[0], 200, 2);
            EXPECT_NEAR(p[1], 100, 2);
            EXPECT_NEAR(p[2], 40, 2);
        } else {
            // A fully faded layer leaves no colour behind under its zero alpha.
            EXPECT_EQ(p, (Rgba{0, 0, 0, 0}));
        }
    }
}

TEST(Flatten, BlendsTranslucentLayersSourceOver) {
    std::vector<Layer> layers;
    layers.push_back(filled_layer(1, 1, 1, {0, 0, 255, 255}));
    layers.push_back(filled_layer(2, 1, 1, {255, 0, 0, 128}));
    const auto flat = flatten_layers(layers, 1, 1);
    ASSERT_TRUE(flat);
    // Red gives 255 × 128 / 255 = 128 and blue keeps 255 × 127 / 255 = 127, over an opaque result.
    EXPECT_EQ(pixel_of(*flat, 0, 0), (Rgba{128, 0, 127, 255}));
}

TEST(Flatten, WideRowsBlendLikeSinglePixels) {
    // Rows are blended several pixels at a time; a one-pixel canvas takes the plain path.
    // Both must agree byte for byte, for straight and shape sources and any opacity.
    uint32_t seed = 12345;
    std::vector<Layer> layers;
    for (LayerId id : {1, 2, 3}) {
        // 67 is odd, so no even block size divides it and each row ends in leftover pixels.
        Layer l = noisy_layer(id, 67, 3, 0, 0, seed);
        l.opacity = id == 2 ? 0.7f : 1.0f;
        layers.push_back(l);
    }
    const auto whole = flatten_layers(layers, 67, 3);
    ASSERT_TRUE(whole);
    for (uint32_t y = 0; y < 3; ++y)
        for (uint32_t x = 0; x < 67; ++x) {
            // Moving the layers by (−x, −y) brings page pixel (x, y) to the origin. It is done on
            // clones because the original stack is needed unmoved for the next position.
            std::vector<Layer> one = clone_layers(layers);
            for (Layer& l : one) {
                l.pixels()->x = -static_cast<int32_t>(x);
                l.pixels()->y = -static_cast<int32_t>(y);
            }
            const auto single = flatten_layers(one, 1, 1);
            ASSERT_EQ(pixel_of(*whole, x, y), pixel_of(*single, 0, 0)) << x << "," << y;
        }
}

TEST(Flatten, ShapeLayersRenderAtTheirPosition) {
    ShapeObject rect;
    rect.tool = Tool::Rectangle;
    rect.a = {10, 10};
    rect.b = {30, 30};
    rect.style.fill = FillKind::Solid;
    rect.style.fill_color = {0, 255, 0, 255};
    // Without a stroke, only the fill can colour the pixels checked.
    rect.style.width = 0;
    const auto flat = flatten_layers({testing::shape_layer(1, rect)}, 40, 40);
    ASSERT_TRUE(flat);
    EXPECT_EQ(pixel_of(*flat, 20, 20), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(pixel_of(*flat, 5, 20), (Rgba{0, 0, 0, 0}));
}

TEST(Flatten, OnePixelMatchesTheWholePage) {
    // Offset, translucent, hidden and shape layers, some reaching past the page's edges.
    uint32_t seed = 777;
    std::vector<Layer> layers;
    for (LayerId id : {1, 2, 3, 4}) {
        // The x offsets run −5, 2, 9, 16 and the y offsets 2, 1, 0, −1, so with 30 × 20 pixels the
        // first layer overhangs the left edge and the last the right and top edges.
        Layer l = noisy_layer(id, 30, 20, static_cast<int32_t>(id * 7) - 12, 3 - static_cast<int32_t>(id), seed);
        l.opacity = id == 2 ? 0.45f : 1.0f;
        l.visible = id != 3;
        layers.push_back(l);
    }
    ShapeObject ring;
    ring.tool = Tool::Circle;
    ring.a = {20, 12};
    ring.b = {29, 12};
    ring.style.stroke = {10, 200, 255, 180};
    ring.style.width = 5;
    layers.push_back(testing::shape_layer(5, ring));
    const auto whole = flatten_layers(layers, 41, 23);
    ASSERT_TRUE(whole);
    // flatten_pixel gives an optional, so an empty answer anywhere on the page also fails the
    // comparison.
    for (uint32_t y = 0; y < 23; ++y)
        for (uint32_t x = 0; x < 41; ++x)
            ASSERT_EQ(flatten_pixel(layers, 41, 23, x, y), pixel_of(*whole, x, y)) << x << "," << y;
    EXPECT_FALSE(flatten_pixel(layers, 41, 23, 41, 0)) << "outside the page";
    EXPECT_FALSE(flatten_pixel(layers, 41, 23, 0, 23));
    EXPECT_FALSE(flatten_pixel(layers, 0, 23, 0, 0));
}

TEST(Flatten, UnpremultiplyRoundsAndClearsTransparent) {
    PixelBuffer p(3, 1, {100, 50, 0, 128, 7, 7, 7, 0, 10, 20, 30, 255});
    const PixelBuffer s = unpremultiply(std::move(p));
    // 100 × 255 / 128 = 199.2 and 50 × 255 / 128 = 99.6, which round to 199 and 100.
    EXPECT_EQ(pixel_of(s, 0, 0), (Rgba{199, 100, 0, 128}));
    EXPECT_EQ(pixel_of(s, 1, 0), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(pixel_of(s, 2, 0), (Rgba{10, 20, 30, 255}));
}

TEST(Flatten, LayerCroppedToItsPixels) {
    Layer l = filled_layer(1, 10, 10, {0, 0, 0, 0}, 5, 5);
    PixelBuffer& px = l.pixels()->pixels.make_unique();
    px.pixel(2, 3)[3] = 255;
    px.pixel(4, 6)[3] = 255;
    l.opacity = 0.2f;  // ignored: the layer is shown at full opacity
    l.visible = false;
    const auto crop = render_layer_cropped(l, 40, 40);
    ASSERT_TRUE(crop);
    // The visible pixels (2, 3) and (4, 6) sit at (7, 8) and (9, 11) on the page, so the crop is 3
    // × 4 with both ends included.
    EXPECT_EQ(crop->x, 7);
    EXPECT_EQ(crop->y, 8);
    EXPECT_EQ(crop->pixels.width, 3u);
    EXPECT_EQ(crop->pixels.height, 4u);
    EXPECT_EQ(crop->pixels.pixel(0, 0)[3], 255);

    // With no visible pixel there is nothing to crop to, and the whole 20 × 10 canvas comes back.
    const auto clear = render_layer_cropped(filled_layer(2, 4, 4, {0, 0, 0, 0}), 20, 10);
    ASSERT_TRUE(clear);
    EXPECT_EQ(clear->pixels.width, 20u);
    EXPECT_EQ(clear->pixels.height, 10u);
    EXPECT_EQ(clear->x, 0);
}

TEST(AnyAlpha, FindsOneVisiblePixelWhereverItIsAndOnlyInsideTheView) {
    // 37 pixels a row: 64-byte steps, 16-byte steps and single pixels at the end of a row.
    PixelBuffer b(37, 5);
    for (size_t i = 0; i < b.data.size(); ++i)
        if (i % 4 != 3) b.data[i] = 0xFF;  // colour under alpha 0 counts for nothing
    EXPECT_FALSE(any_alpha(view_of(b)));
    EXPECT_FALSE(any_alpha(RgbaView{b.data.data(), 0, 0, 0}));
    // A row is 148 bytes: two 64-byte steps end at pixel 31, one 16-byte step covers 32 to 35, and
    // pixel 36 is left alone. The columns sit at or near the ends of such steps.
    for (const uint32_t x : {0u, 15u, 16u, 19u, 20u, 35u, 36u}) {
        for (const uint32_t y : {0u, 4u}) {
            PixelBuffer one = b;
            one.pixel(x, y)[3] = 1;
            EXPECT_TRUE(any_alpha(view_of(one))) << x << "," << y;
            // A view beside or above the pixel does not see it.
            const uint32_t w = x > 0 ? x : 37 - 1;
            const uint8_t* first = x > 0 ? one.pixel(0, 0) : one.pixel(1, 0);
            // The stride stays that of the full row, so the visible pixel lies in the skipped part
            // of the buffer; a scan that ran past the view's width would find it.
            EXPECT_FALSE(any_alpha(RgbaView{first, w, 5, size_t{37} * 4})) << x << "," << y;
            if (y > 0) EXPECT_FALSE(any_alpha(RgbaView{one.pixel(0, 0), 37, y, size_t{37} * 4})) << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace bw
