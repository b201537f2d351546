// The layer textures: what is uploaded when, the tiles, the rectangles the commands read,
// and the shape preview. A stand-in device counts the uploads.
#include "app/canvas/layer_textures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "canvas_fakes.h"
#include "core/model/undo_history.h"
#include "core/render/shape_render.h"

namespace bw {
namespace {

using test::FakeGpu;

// The members are initialised in the order declared: `doc` and `id` read from `app`, so `app` has
// to stay first.
struct LayerTextures : ::testing::Test {
    std::unique_ptr<AppState> app = test::page_state(3000, 1500);
    Document& doc = app->doc;
    TextureBackend gpu = FakeGpu::backend();
    LayerId id = doc.layers[0].id;

    void SetUp() override { FakeGpu::reset(); }
    // The upload records are emptied first, so the checks after a refresh see that refresh alone.
    // The count of live textures is not touched.
    void refresh() {
        FakeGpu::uploads.clear();
        FakeGpu::bytes = 0;
        refresh_layer_textures(*app, gpu);
    }
    // at() throws when the layer has no entry, so call this after a refresh has made one.
    const LayerTextureEntry& entry() { return app->layer_texture_cache.entries.at(id); }
};

// 3000 × 1500 in tiles of 1024 gives three columns and two rows. The middle tile shows 1024 to
// 2048 but its texture holds 1023 to 2049, hence 1026. The last tile of the row starts at 2047 and
// ends with the page at 3000, which makes 953.
TEST_F(LayerTextures, APageIsCutIntoTilesWithAnApronAndUploadedOnce) {
    refresh();
    ASSERT_EQ(entry().tiles.size(), 6u) << "three columns, two rows of 1024";
    EXPECT_EQ(FakeGpu::uploads.size(), 6u);
    const TextureTile& middle = entry().tiles[1];
    EXPECT_EQ(middle.x0, 1024u);
    EXPECT_EQ(middle.x1, 2048u);
    EXPECT_EQ(middle.ax, 1023u);
    EXPECT_EQ(middle.tex.width, 1026u) << "one pixel of each neighbour";
    EXPECT_EQ(entry().tiles[2].tex.width, 3000u - 2047u) << "cut at the page's edge";
    EXPECT_EQ(app->layer_rects.at(id), (LayerRect{RectF{0, 0, 3000, 1500}, 0}));
    refresh();
    EXPECT_TRUE(FakeGpu::uploads.empty()) << "nothing changed, nothing uploaded";
}

TEST_F(LayerTextures, AStrokeUploadsOnlyItsRectangle) {
    refresh();
    doc.mark_dirty(id, {100, 200, 164, 264});
    refresh();
    ASSERT_EQ(FakeGpu::uploads.size(), 1u);
    // The 64 × 64 rectangle at four bytes a pixel is 16,384 bytes, against 18 million for the
    // whole page.
    EXPECT_EQ(FakeGpu::bytes, 64u * 64 * 4);
    EXPECT_EQ(FakeGpu::uploads[0].x, 100u);
    EXPECT_FALSE(doc.dirty) << "taken";

    // Across a tile edge: both tiles, each with its share (the apron included).
    doc.mark_dirty(id, {1000, 200, 1064, 264});
    refresh();
    // The first texture reaches to 1025 and the second starts at 1023, so the two columns between
    // are sent twice: 25 columns go to the first and 1064 - 1023 = 41 to the second. Leaving out
    // the apron would let the neighbour's edge go stale.
    ASSERT_EQ(FakeGpu::uploads.size(), 2u);
    EXPECT_EQ(FakeGpu::uploads[0].w, 25u);  // 1000..1025 into the first tile
    EXPECT_EQ(FakeGpu::uploads[1].x, 0u);   // from 1023 in the second tile
    EXPECT_EQ(FakeGpu::uploads[1].w, 41u);
}

TEST_F(LayerTextures, AStrokesFirstCopyStillUploadsOnlyItsRectangle) {
    refresh();
    push_undo_snapshot(doc);  // the stroke's undo step shares the buffer…
    PixelBuffer& px = layer_pixels_mut(*doc.layers[0].pixels());  // …so painting copies it
    px.pixel(10, 10)[0] = 0;
    doc.mark_dirty(id, {10, 10, 11, 11});
    refresh();
    ASSERT_EQ(FakeGpu::uploads.size(), 1u);
    EXPECT_EQ(FakeGpu::bytes, 4u);
    // The copy is another buffer with its own serial. The entry has to take it over, or it would
    // no longer match the layer at the next refresh.
    EXPECT_EQ(entry().serial, doc.layers[0].pixels()->pixels->serial());
}

// Here the buffer is replaced without a dirty rectangle, so nothing says which part changed and
// the whole picture is sent. A move changes only the layer's rectangle; the textures hold the same
// pixels as before.
TEST_F(LayerTextures, ReplacedPixelsAreUploadedWholeAndAMoveUploadsNothing) {
    refresh();
    doc.layers[0].pixels()->pixels = SharedPixels(PixelBuffer(3000, 1500));
    refresh();
    EXPECT_EQ(FakeGpu::uploads.size(), 0u) << "wholly transparent: the tiles are released, none is made";
    EXPECT_EQ(FakeGpu::live, 0u);
    doc.layers[0].pixels()->pixels = SharedPixels(PixelBuffer(3000, 1500, std::vector<uint8_t>(3000 * 1500 * 4, 9)));
    refresh();
    EXPECT_EQ(FakeGpu::uploads.size(), 6u);
    doc.layers[0].pixels()->x = -40;
    refresh();
    EXPECT_TRUE(FakeGpu::uploads.empty());
    EXPECT_EQ(app->layer_rects.at(id).rect.left, -40);
}

// Pixel (2500, 1200) falls in the third column and second row. That tile had no texture, so its
// first upload is the whole tile, 953 wide, and not just the dirty pixel; the other five stay
// without one.
TEST_F(LayerTextures, EmptyTilesGetATextureWhenFirstPaintedOn) {
    doc.layers[0].pixels()->pixels = SharedPixels(PixelBuffer(3000, 1500));
    refresh();
    EXPECT_EQ(FakeGpu::live, 0u);
    PixelBuffer& px = layer_pixels_mut(*doc.layers[0].pixels());
    px.pixel(2500, 1200)[3] = 255;
    doc.mark_dirty(id, {2500, 1200, 2501, 1201});
    refresh();
    EXPECT_EQ(FakeGpu::live, 1u) << "only the tile under the dab";
    ASSERT_EQ(FakeGpu::uploads.size(), 1u);
    EXPECT_EQ(FakeGpu::uploads[0].w, 3000u - 2047u);
}

// A refresh must also drop what belongs to removed layers: the textures, the cache entry and the
// rectangle used to find layers.
TEST_F(LayerTextures, GoneLayersGiveTheirTexturesBack) {
    refresh();
    EXPECT_EQ(FakeGpu::live, 6u);
    doc.layers.clear();
    refresh();
    EXPECT_EQ(FakeGpu::live, 0u);
    EXPECT_TRUE(app->layer_texture_cache.entries.empty());
    EXPECT_TRUE(app->layer_rects.empty());
}

TEST_F(LayerTextures, ASmallDeviceLimitMakesSmallerTiles) {
    // 514 leaves 512 once the apron takes a pixel on each side. 3000 / 512 needs six columns and
    // 1500 / 512 three rows, so there are 18 tiles.
    gpu.max_size = 514;
    refresh();
    EXPECT_EQ(entry().tiles.size(), 6u * 3) << "tiles of 512";
    for (const TextureTile& t : entry().tiles) EXPECT_LE(t.tex.width, 514u);
}

// A stand-in device that keeps each texture's pixels, to check what a layer shows.
struct PixelGpu {
    struct Pixels {
        uint32_t w = 0, h = 0;
        std::vector<uint8_t> rgba;
        std::vector<Pixels> levels;  // the smaller copies, from level 1
    };
    // Static, because the backend's functions are static and have no object to reach. Tests that
    // use this device clear the map first, as it outlives them.
    static inline std::map<uint32_t, Pixels> textures;
    // Ids start at 1, since an id of 0 marks a tile without a texture.
    static inline uint32_t next_id = 1;
    static inline uint64_t bytes = 0;

    // The pixels are stored under next_id before the number goes up, so that update can find them.
    // Going through update also adds the first upload to the byte count.
    static platform::Texture create(const uint8_t* p, uint32_t w, uint32_t h, uint32_t stride, bool, bool) {
        Pixels& t = textures[next_id];
        t = {w, h, std::vector<uint8_t>(size_t{w} * h * 4)};
        update(platform::Texture{next_id, w, h}, p, stride, 0, 0, w, h);
        return platform::Texture{next_id++, w, h};
    }
    static void update(const platform::Texture& tex, const uint8_t* p, uint32_t stride, uint32_t x, uint32_t y,
                       uint32_t w, uint32_t h) {
        Pixels& t = textures.at(tex.id);
        // A failed ASSERT returns from the function, so a rectangle that does not fit fails the
        // test before the copy could write past the buffer.
        ASSERT_LE(x + w, t.w);
        ASSERT_LE(y + h, t.h);
        for (uint32_t r = 0; r < h; ++r)
            std::copy_n(p + size_t{r} * stride, size_t{w} * 4, t.rgba.data() + ((size_t{y} + r) * t.w + x) * 4);
        bytes += uint64_t{w} * h * 4;
    }
    static void release(platform::Texture& t) {
        textures.erase(t.id);
        // Clearing the handle sets its id back to 0, so the holder no longer names the erased
        // texture.
        t = {};
    }
    static TextureBackend backend(uint32_t max_size) { return {create, update, release, max_size}; }

    static platform::Texture create_mipmapped(const uint8_t* p, uint32_t w, uint32_t h, uint32_t stride,
                                              uint32_t levels) {
        platform::Texture tex = create(p, w, h, stride, true, false);
        // Adds levels until the number asked for is reached or both sides are down to 1. `levels`
        // counts the smaller copies and leaves out the full-size picture.
        while (tex.levels < levels &&
               (platform::level_side(w, tex.levels) > 1 || platform::level_side(h, tex.levels) > 1))
            ++tex.levels;
        Pixels& t = textures.at(tex.id);
        for (uint32_t k = 1; k <= tex.levels; ++k) {
            const uint32_t lw = platform::level_side(w, k), lh = platform::level_side(h, k);
            // Filled with 0xEE rather than zero, so that a part of a copy that is never uploaded
            // does not pass for transparent pixels.
            t.levels.push_back({lw, lh, std::vector<uint8_t>(size_t{lw} * lh * 4, 0xEE), {}});
        }
        return tex;
    }
    static void update_level(const platform::Texture& tex, uint32_t level, const uint8_t* p, uint32_t stride,
                             uint32_t x, uint32_t y, uint32_t w, uint32_t h) {
        // Level 0 is the full-size picture and is kept apart from the list, so level k is found at
        // index k - 1.
        if (level == 0) return update(tex, p, stride, x, y, w, h);
        Pixels& t = textures.at(tex.id).levels.at(level - 1);
        ASSERT_LE(x + w, t.w);
        ASSERT_LE(y + h, t.h);
        for (uint32_t r = 0; r < h; ++r)
            std::copy_n(p + size_t{r} * stride, size_t{w} * 4, t.rgba.data() + ((size_t{y} + r) * t.w + x) * 4);
        bytes += uint64_t{w} * h * 4;
    }
    static TextureBackend backend_with_levels(uint32_t max_size) {
        TextureBackend b = backend(max_size);
        b.create_mipmapped = create_mipmapped;
        b.update_level = update_level;
        return b;
    }
};

// Every tile of `a` holds the same smaller copies as the same tile of `b`.
void expect_same_levels(const LayerTextureEntry& a, const LayerTextureEntry& b) {
    ASSERT_EQ(a.tiles.size(), b.tiles.size());
    for (size_t i = 0; i < a.tiles.size(); ++i) {
        const TextureTile &ta = a.tiles[i], &tb = b.tiles[i];
        // Both entries must agree on which tiles have no texture. The ids themselves differ, as
        // each entry has textures of its own.
        ASSERT_EQ(ta.tex.id != 0, tb.tex.id != 0) << "tile " << i;
        if (!ta.tex.id) continue;
        const auto& la = PixelGpu::textures.at(ta.tex.id).levels;
        const auto& lb = PixelGpu::textures.at(tb.tex.id).levels;
        ASSERT_EQ(la.size(), lb.size());
        for (size_t k = 0; k < la.size(); ++k)
            ASSERT_TRUE(la[k].rgba == lb[k].rgba) << "level " << k + 1 << " of tile " << i;
    }
}

// Every tile of the layer, its apron included, holds the box's picture made anew.
void expect_shows(const LayerTextureEntry& e, const ShapeObject& box, const Document& doc) {
    const auto r = render_object(box, doc.width, doc.height);
    ASSERT_TRUE(r);
    ASSERT_EQ(e.width, r->image_width);
    ASSERT_EQ(e.height, r->image_height);
    EXPECT_EQ(e.place, (LayerRect{RectF{static_cast<float>(r->left), static_cast<float>(r->top),
                                        static_cast<float>(r->left) + r->image_width,
                                        static_cast<float>(r->top) + r->image_height},
                                  0}));
    for (const TextureTile& t : e.tiles) {
        // One pixel beyond the tile on the right and at the bottom, cut at the picture's edge;
        // t.ax and t.ay already include the apron on the other two sides.
        const uint32_t x1 = std::min(e.width, t.x1 + 1), y1 = std::min(e.height, t.y1 + 1);
        // A tile without a texture is read as zeros, so it passes only where the picture is wholly
        // transparent.
        const PixelGpu::Pixels* tex = t.tex.id ? &PixelGpu::textures.at(t.tex.id) : nullptr;
        for (uint32_t y = t.ay; y < y1; ++y)
            for (uint32_t x = t.ax; x < x1; ++x) {
                const uint8_t* want = r->rgba.data() + (size_t{y} * r->image_width + x) * 4;
                for (int c = 0; c < 4; ++c) {
                    const uint8_t got = tex ? tex->rgba[((size_t{y} - t.ay) * tex->w + (x - t.ax)) * 4 + c] : 0;
                    ASSERT_EQ(got, want[c]) << "pixel " << x << "," << y << " of the tile at " << t.x0 << "," << t.y0;
                }
            }
    }
}

// After each edit the tiles are compared with a picture rendered from scratch, and the bytes sent
// are counted. The first check catches rows that should have been redrawn and were not; the second
// catches a redraw of the whole box.
TEST_F(LayerTextures, TypingIntoATextRedrawsOnlyTheRowsOfItsLine) {
    PixelGpu::textures.clear();
    gpu = PixelGpu::backend_with_levels(66);  // tiles of 64: the box spans several, with aprons between them
    Layer text;
    text.id = 10;
    ShapeObject box;
    box.tool = Tool::Text;
    box.a = {40.4f, 30};
    box.text = "ab\nsecond\nthird gy\nthe widest line of them all";
    box.style.font_size = 24;
    box.style.underline = true;
    text.content = box;
    doc.layers.push_back(std::move(text));
    refresh_layer_textures(*app, gpu);
    // A reference into the cache, so the checks in the loop see the entry as the latest refresh
    // left it.
    const LayerTextureEntry& e = app->layer_texture_cache.entries.at(10);
    expect_shows(e, box, doc);
    const uint64_t whole = uint64_t{e.width} * e.height * 4;

    struct Case {
        const char* from;
        const char* to;
        bool rows_only;
    };
    // The cases run in order on the same text, each starting from what the last one left: \"third
    // gyj\" exists only after the first. A `from` that is not in the text would make replace
    // throw.
    const Case cases[] = {
        {"third gy", "third gyj", true},      // a letter typed
        {"third gyj", "third g", true},       // two taken back
        {"second", "sÉcond", true},          // an accent reaching into the line above
        {"ab", "abcdefghijkl", true},         // into tiles that had nothing to show yet
        {"them all", "them all, wider", false},  // the box grows
    };
    ShapeObject& stored = *doc.layers.back().shape();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        stored.text.replace(stored.text.find(c.from), std::strlen(c.from), c.to);
        PixelGpu::bytes = 0;
        refresh_layer_textures(*app, gpu);
        expect_shows(e, stored, doc);
        if (c.rows_only) {
            // The count includes the smaller copies, while `whole` is the full-size picture alone,
            // so the limit is stricter than it looks.
            EXPECT_LT(PixelGpu::bytes, whole / 2);
            ASSERT_TRUE(e.changed_rect);
            EXPECT_LT(e.changed_rect->y1 - e.changed_rect->y0, e.height / 2);
            EXPECT_EQ(e.changed_rect->x1, e.width) << "whole rows";
        }
        {
            // The smaller copies too are those of the picture made anew.
            auto fresh = test::page_state(3000, 1500);
            fresh->doc.layers.push_back(doc.layers.back());
            refresh_layer_textures(*fresh, gpu);
            expect_same_levels(e, fresh->layer_texture_cache.entries.at(10));
            // Both states use the same static device, so the second one's textures are given back
            // before it goes out of scope.
            clear_layer_textures(*fresh, gpu);
        }
        // Without this, the next case's check for a changed rectangle could be met by the one left
        // here.
        app->layer_texture_cache.entries.at(10).changed_rect.reset();  // the page picture takes them
    }
}

Layer rectangle_layer(LayerId id, PointF a, PointF b) {
    Layer l;
    l.id = id;
    ShapeObject s;
    s.tool = Tool::Rectangle;
    s.a = a;
    s.b = b;
    s.style.fill = FillKind::Solid;
    l.content = s;
    return l;
}

// (160, 130) lies in both rectangles, 100 to 200 by 100 to 150 and 150 to 300 by 120 to 300, so
// the answer depends on the stack order and on the current layer. (2900, 1400) lies in neither and
// finds the page's layer until that is hidden.
TEST_F(LayerTextures, ShapesAreRenderedAndTheLayerUnderAPointIsFoundByItsRectangle) {
    doc.layers.push_back(rectangle_layer(10, {100, 100}, {200, 150}));
    doc.layers.push_back(rectangle_layer(11, {150, 120}, {300, 300}));
    doc.current_layer.reset();
    refresh();
    ASSERT_TRUE(app->layer_rects.count(10));
    const RectF r = app->layer_rects.at(10).rect;
    EXPECT_LE(r.left, 100);
    EXPECT_GE(r.right, 200);
    EXPECT_EQ(object_at(*app, {160, 130}), std::optional<LayerId>(11)) << "the top one";
    doc.current_layer = 10;
    EXPECT_EQ(object_at(*app, {160, 130}), std::optional<LayerId>(10)) << "a selected layer first";
    EXPECT_EQ(object_at(*app, {2900, 1400}), std::optional<LayerId>(id));
    doc.layers[0].visible = false;
    EXPECT_FALSE(object_at(*app, {2900, 1400}));

    // Taken before the next refresh empties the list. It shows that the first refresh did upload
    // something, so the empty list after the second one means something.
    const size_t before = FakeGpu::uploads.size();
    refresh();
    EXPECT_GT(before, 0u);
    EXPECT_TRUE(FakeGpu::uploads.empty()) << "unchanged shapes are not rendered again";
    // No dirty rectangle is marked: a shape is rendered again because its own values differ.
    doc.layers[1].shape()->b = {210, 160};
    refresh();
    EXPECT_FALSE(FakeGpu::uploads.empty());
}

TEST_F(LayerTextures, TheShapeBeingDraggedHasAPreview) {
    // The circle's centre is (50, 50) and its edge passes through (80, 90), a distance of 50, so
    // its left side is near x 0.
    app->gesture.shape = PendingShape{Style{}, Tool::Circle, {50, 50}, {80, 90}, false};
    refresh();
    ASSERT_TRUE(app->preview_texture);
    EXPECT_LE(app->preview_texture->rect.left, 20);
    app->gesture.shape.reset();
    refresh();
    EXPECT_FALSE(app->preview_texture);
    EXPECT_EQ(FakeGpu::live, 6u) << "the preview's texture is released";
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

// A layer of `w` × `h` transparent pixels with an opaque black band of rows [y0, y1) from
// x0 to x1, as an 8-pixel pen stroke leaves on a pen layer.
void ink_band(Document& doc, uint32_t w, uint32_t h, uint32_t x0, uint32_t x1, uint32_t y0, uint32_t y1) {
    PixelBuffer px(w, h);
    // A new buffer is transparent black, so setting the alpha is enough to make the band opaque
    // black.
    for (uint32_t y = y0; y < y1; ++y)
        for (uint32_t x = x0; x < x1; ++x) px.pixel(x, y)[3] = 255;
    doc.layers[0].content = PixelContent{SharedPixels(std::move(px)), std::nullopt, std::nullopt, 0, 0};
}

// Eight rows averaged in blocks of eight fall into at most two texels, in shares such as 6/8 and
// 2/8. Their alphas, about 191 and 64, add up to 255, and the larger share is at least a half,
// hence 128. The tolerance of 2 is for rounding in the halvings.
TEST(LayerTextureLevels, ThinInkZoomedOutIsAFaintUnbrokenLine) {
    // A 4096² picture fitted at 11 % is drawn from its 1/8 copy: an 8-pixel stroke there is
    // a line one or two texels tall, weaker but unbroken from end to end.
    auto app = test::page_state(4096, 4096);
    ink_band(app->doc, 4096, 4096, 100, 4000, 2001, 2009);
    PixelGpu::textures.clear();
    const TextureBackend gpu = PixelGpu::backend_with_levels(16384);
    refresh_layer_textures(*app, gpu);
    const LayerTextureEntry& e = app->layer_texture_cache.entries.at(app->doc.layers[0].id);
    uint32_t columns = 0;
    for (const TextureTile& t : e.tiles) {
        if (t.y0 > 2001 || t.y1 <= 2008) continue;  // the tiles of the band's row
        ASSERT_NE(t.tex.id, 0u);
        ASSERT_GE(t.tex.levels, 3u) << "no smaller copies";
        // Index 2 is level 3, the copy at 1/8 size.
        const PixelGpu::Pixels& level = PixelGpu::textures.at(t.tex.id).levels.at(2);
        for (uint32_t x = 0; x < level.w; ++x) {
            // A texel covers eight page columns counted from the texture's own first column, apron
            // included. Texels not wholly between the band's ends are skipped, as they average in
            // transparent columns.
            const uint32_t page_x = t.ax + x * 8;
            if (page_x < 100 || page_x + 8 > 4000) continue;
            uint32_t sum = 0, most = 0;
            for (uint32_t y = 0; y < level.h; ++y) {
                const uint8_t a = level.rgba[(size_t{y} * level.w + x) * 4 + 3];
                sum += a;
                most = std::max<uint32_t>(most, a);
            }
            ++columns;
            ASSERT_GE(most, 128u) << "a gap in the line at page x " << page_x;
            ASSERT_NEAR(sum, 255u, 2u) << "the band's eight rows averaged, at page x " << page_x;
        }
    }
    // The band is 3900 pixels long, about 487 texels, so this shows that the loop looked at nearly
    // all of it and did not skip its way to a pass.
    EXPECT_GT(columns, 480u);
    clear_layer_textures(*app, gpu);
}

TEST(LayerTextureLevels, APaintedRectangleRefreshesOnlyTheBlocksOverIt) {
    // Across the tiles' edges, near the picture's ragged right and bottom edges, and a dab of
    // one pixel: the copies end up as those of the whole picture uploaded anew, and the bytes
    // stay near the rectangle's own.
    struct Case {
        uint32_t x0, y0, x1, y1;
    };
    // The first rectangle crosses 1024 in both directions and so touches four tiles. The second
    // ends in the picture's last corner, where the tiles are cut short.
    const Case cases[] = {{1010, 1000, 1047, 1040}, {2990, 1490, 3000, 1500}, {500, 600, 501, 601}};
    auto app = test::page_state(3000, 1500);  // opaque: every tile has a texture
    PixelGpu::textures.clear();
    const TextureBackend gpu = PixelGpu::backend_with_levels(16384);
    Document& doc = app->doc;
    const LayerId id = doc.layers[0].id;
    refresh_layer_textures(*app, gpu);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0);
        PixelBuffer& px = layer_pixels_mut(*doc.layers[0].pixels());
        for (uint32_t y = c.y0; y < c.y1; ++y)
            for (uint32_t x = c.x0; x < c.x1; ++x) {
                uint8_t* p = px.pixel(x, y);
                // Green and blue follow the position, so pixels copied to the wrong place would
                // differ from the expected ones.
                p[0] = 200, p[1] = static_cast<uint8_t>(x), p[2] = static_cast<uint8_t>(y), p[3] = 180;
            }
        doc.mark_dirty(id, {c.x0, c.y0, c.x1, c.y1});
        PixelGpu::bytes = 0;
        refresh_layer_textures(*app, gpu);
        // The rectangle's pixels, each tile's blocks of 64 about it and their copies.
        EXPECT_LT(PixelGpu::bytes, 2u * (uint64_t{c.x1 - c.x0} * (c.y1 - c.y0) * 4 + 2 * 128 * 128 * 4 / 3));
        auto fresh = test::page_state(3000, 1500);
        // The second state takes the same content but has never uploaded it, so its smaller copies
        // are made from the whole picture and serve as the expected result.
        fresh->doc.layers[0].content = doc.layers[0].content;
        refresh_layer_textures(*fresh, gpu);
        expect_same_levels(app->layer_texture_cache.entries.at(id),
                           fresh->layer_texture_cache.entries.at(fresh->doc.layers[0].id));
        clear_layer_textures(*fresh, gpu);
    }
    clear_layer_textures(*app, gpu);
}

}  // namespace
}  // namespace bw
