/*
 * Checks that resizing an image scales the page and its layers together, or refuses and changes
 * nothing. Shapes keep their geometry as numbers, which are multiplied and held above a floor,
 * while pixel layers are compared byte for byte with a direct call of the resampler. The helpers
 * build a bare page and a patterned layer, so each test resizes its own document and reads the
 * result back from it.
 */
#include "core/render/image_resize.h"

#include <gtest/gtest.h>

#include "core/render/resample.h"
#include "render/test_layers.h"

namespace bw {
namespace {

using testing::filled_layer;
using testing::shape_layer;

Document page(uint32_t w, uint32_t h) {
    Document d;
    d.width = w;
    d.height = h;
    return d;
}

// A w × h layer of colour bands, so that each filter gives a different picture.
Layer banded_layer(LayerId id, uint32_t w, uint32_t h, int32_t x = 0, int32_t y = 0) {
    Layer l = filled_layer(id, w, h, {0, 0, 0, 255}, x, y);
    // Layers hold their pixels in a shared buffer, so a writable one of its own is needed before
    // painting into it.
    PixelBuffer& p = l.pixels()->pixels.make_unique();
    for (uint32_t j = 0; j < h; ++j)
        for (uint32_t i = 0; i < w; ++i) {
            uint8_t* q = p.pixel(i, j);
            // Red changes every three columns: 10 for columns 0 to 2, 250 for 3 to 5. Green ramps
            // down the rows and blue marks every fifth diagonal, so there are both sharp and
            // smooth parts to filter.
            q[0] = (i / 3) % 2 ? 250 : 10;
            q[1] = static_cast<uint8_t>(j * 255 / h);
            q[2] = (i + j) % 5 == 0 ? 255 : 0;
        }
    return l;
}

TEST(ResizeImage, LimitsAndAnEmptyPageAreRefusedWithoutChange) {
    struct Case {
        uint32_t w, h;
        bool ok;
    };
    // The first two differ by one row and both keep within 16384 a side, so the total counts as
    // well: 119,996,416 pixels pass and 120,012,800 do not. The refusal text is the same for
    // either limit.
    const Case cases[] = {{16384, 7324, true}, {16384, 7325, false}, {16385, 1, false}, {0, 10, false}, {1, 1, true}};
    for (const Case& c : cases) {
        const Status s = check_image_resize(page(10, 10), c.w, c.h);
        EXPECT_EQ(s.ok(), c.ok) << c.w << " × " << c.h;
        if (!c.ok) {
            EXPECT_EQ(s.error(), "tamanho fora do limite (16384 px por lado)");
        }
    }
    Document d = page(10, 10);
    d.layers.push_back(filled_layer(2, 10, 10, {1, 2, 3, 255}));
    ASSERT_FALSE(resize_image(d, 16384, 7325, ResizeFilter::Auto).ok());
    // The page and the layer are both read back, because a refusal after only one of them was
    // resized would leave them out of step.
    EXPECT_EQ(d.width, 10u);
    EXPECT_EQ(d.layers[0].pixels()->pixels->width, 10u);
    Document empty = page(0, 0);
    // The target of 5 × 5 is within the limits, so it is the page without pixels that causes this
    // refusal, with a message of its own.
    const Status s = resize_image(empty, 5, 5, ResizeFilter::Auto);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error(), "não há imagem");
}

TEST(ResizeImage, ShapesScaleInPlaceWithTheirMeasuresKeptDrawable) {
    ShapeObject rect;
    rect.tool = Tool::Rectangle;
    rect.a = {10, 20};
    rect.b = {30, 40};
    rect.style.width = 4;
    rect.style.shaft = 16;
    rect.style.hatch_width = 2;
    rect.style.hatch_gap = 10;
    rect.style.radius = 6;
    rect.style.bg_radius = -1;
    ShapeObject text = rect;
    text.tool = Tool::Text;
    text.style.font_size = 28;
    text.style.bg_radius = 3;

    // Doubling the width only: x doubles, measures grow by (2 + 1) / 2, the font stays.
    Document d = page(100, 50);
    d.layers = {shape_layer(2, rect), shape_layer(3, text)};
    ASSERT_TRUE(resize_image(d, 200, 50, ResizeFilter::Auto).ok());
    const ShapeObject& r = *d.layers[0].shape();
    EXPECT_EQ(r.a, (PointF{20, 20}));
    EXPECT_EQ(r.b, (PointF{60, 40}));
    EXPECT_FLOAT_EQ(r.style.width, 6);
    EXPECT_FLOAT_EQ(r.style.shaft, 24);
    // The factor is 1.5, so the gap of 10 becomes 15, just as the width of 4 becomes 6.
    EXPECT_FLOAT_EQ(r.style.hatch_gap, 15);
    EXPECT_FLOAT_EQ(r.style.radius, 9);
    EXPECT_FLOAT_EQ(r.style.bg_radius, -1) << "automatic stays automatic";
    EXPECT_FLOAT_EQ(d.layers[1].shape()->style.font_size, 28);
    EXPECT_FLOAT_EQ(d.layers[1].shape()->style.bg_radius, 4.5f);
    EXPECT_EQ(d.width, 200u);

    // Shrinking to 1 %: every measure stops at its floor.
    Document s = page(1000, 1000);
    s.layers = {shape_layer(2, rect), shape_layer(3, text)};
    ASSERT_TRUE(resize_image(s, 10, 10, ResizeFilter::Auto).ok());
    const Style& st = s.layers[0].shape()->style;
    // 4 × 0.01 would be 0.04, too thin to see, so the floor of 0.5 takes over. In the same way the
    // gap would be 0.1 and becomes 2, and the font would be 0.28 and becomes 2.
    EXPECT_FLOAT_EQ(st.width, 0.5f);
    EXPECT_FLOAT_EQ(st.shaft, 1.0f);
    EXPECT_FLOAT_EQ(st.hatch_width, 0.5f);
    EXPECT_FLOAT_EQ(st.hatch_gap, 2.0f);
    EXPECT_FLOAT_EQ(s.layers[1].shape()->style.font_size, 2.0f);
}

TEST(ResizeImage, PixelLayersAreResampledWithTheChosenFilter) {
    struct Case {
        ResizeFilter filter;
        uint32_t w, h;
        ResampleFilter expected;
    };
    const Case cases[] = {
        {ResizeFilter::Nearest, 30, 20, ResampleFilter::Nearest},
        {ResizeFilter::Bilinear, 30, 20, ResampleFilter::Bilinear},
        {ResizeFilter::Bicubic, 30, 20, ResampleFilter::Bicubic},
        {ResizeFilter::Lanczos, 30, 20, ResampleFilter::Lanczos3},
        {ResizeFilter::Auto, 30, 20, ResampleFilter::Lanczos3},  // fewer pixels: Lanczos
        {ResizeFilter::Auto, 90, 60, ResampleFilter::Bicubic},   // more pixels: bicubic
    };
    for (const Case& c : cases) {
        Document d = page(60, 40);
        d.layers.push_back(banded_layer(2, 60, 40));
        // Copied before the resize, which replaces the layer's pixels; the expected picture has to
        // start from the same input.
        const PixelBuffer source = *d.layers[0].pixels()->pixels;
        ASSERT_TRUE(resize_image(d, c.w, c.h, c.filter).ok());
        const PixelContent& px = *d.layers[0].pixels();
        EXPECT_EQ(px.pixels->data, resample_image(source, c.w, c.h, c.expected).data)
            << static_cast<int>(c.filter) << " to " << c.w;
        EXPECT_EQ(d.width, c.w);
        EXPECT_EQ(d.height, c.h);
    }

    // Shrunk with Lanczos, then enlarged again: automatic picks bicubic for the second
    // resize too, from the kept original, whatever filter built the layer last.
    Document d = page(60, 40);
    d.layers.push_back(banded_layer(2, 60, 40));
    const PixelBuffer source = *d.layers[0].pixels()->pixels;
    ASSERT_TRUE(resize_image(d, 30, 20, ResizeFilter::Auto).ok());
    ASSERT_TRUE(resize_image(d, 90, 60, ResizeFilter::Auto).ok());
    // The expected bytes come straight from the 60 × 40 source. Enlarging the 30 × 20 picture in
    // between would have lost its detail and would not match.
    EXPECT_EQ(d.layers[0].pixels()->pixels->data, resample_image(source, 90, 60, ResampleFilter::Bicubic).data);
}

TEST(ResizeImage, ALayerKeepsItsPlaceOnThePage) {
    Document d = page(100, 100);
    d.layers.push_back(banded_layer(2, 30, 40, 10, 20));
    // The axes scale by different factors, 2 and 0.5, so swapping them would show: x 10 becomes 20
    // and y 20 becomes 10, while 30 × 40 becomes 60 × 20.
    ASSERT_TRUE(resize_image(d, 200, 50, ResizeFilter::Bilinear).ok());
    const PixelContent& px = *d.layers[0].pixels();
    EXPECT_EQ(px.x, 20);
    EXPECT_EQ(px.y, 10);
    EXPECT_EQ(px.pixels->width, 60u);
    EXPECT_EQ(px.pixels->height, 20u);
}

}  // namespace
}  // namespace bw
