/*
 * Checks pen and eraser painting, mostly by reaching the same picture along two routes and
 * comparing bytes. One route paints strokes into a layer point by point, as during drawing; the
 * other replays the finished list at once. Further tests work out the expected alpha from the
 * rules for dabs, spacing, pressure and grain, and the last ones drive the eraser on bare pixels
 * and through a document. Stroke points are relative to the stroke's own origin, so painting calls
 * also take the place of the image's corner in stroke coordinates, the negated origin.
 */
#include "core/render/ink_paint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/render/dab_walk.h"
#include "core/render/pixel_eraser.h"

namespace bw {
namespace {

Stroke make_stroke(PenKind pen, bool vary, float size, Rgba color, int64_t at_x, int64_t at_y,
                   std::vector<StrokePoint> pts) {
    Stroke s;
    s.pen = pen;
    s.vary = vary;
    s.size = size;
    s.color = color;
    s.at_x = at_x;
    s.at_y = at_y;
    s.points = std::move(pts);
    return s;
}

Stroke make_eraser(float size, float strength, int64_t at_x, int64_t at_y, std::vector<StrokePoint> pts) {
    Stroke s = make_stroke(PenKind::Pen, true, size, {30, 30, 30, 255}, at_x, at_y, std::move(pts));
    // Within these helpers, opacity is the one field that a pen stroke leaves unset; the live
    // drawing reads it as the erasing strength.
    s.opacity = strength;
    return s;
}

// Draws the strokes one after another the way the canvas does while the user draws: the pen
// on the whole layer image, the eraser through the document's erase gesture. Under a
// selection of the whole layer every pixel takes the per-pixel path that checks the mask,
// which must give the same bytes as the four-lane path.
PixelBuffer draw_live(const StrokeList& strokes, uint32_t w, uint32_t h, bool select_all) {
    Document doc;
    doc.width = w;
    doc.height = h;
    Layer layer;
    layer.id = doc.new_layer_id();
    // The odd offset would show up any mix of canvas and layer coordinates. With a selection the
    // layer must sit at the origin, because the mask starts there and is exactly w × h.
    const int32_t lx = select_all ? 0 : 37, ly = select_all ? 0 : -11;
    layer.content = PixelContent{SharedPixels(PixelBuffer(w, h)), std::nullopt, std::nullopt, lx, ly};
    doc.layers.push_back(std::move(layer));
    if (select_all) {
        SelectionMask all;
        all.width = w;
        all.height = h;
        all.mask.assign(size_t(w) * h, 255);
        doc.selection = all;
    }
    // Points into the document's own selection, so that must not be replaced while the strokes are
    // drawn.
    const SelectionMask* mask = doc.selection ? &*doc.selection : nullptr;
    PixelContent& px = *doc.layers[0].pixels();
    for (const Stroke& s : strokes) {
        if (s.is_eraser()) {
            // Each eraser stroke gets a gesture and a state of its own. The state limits repeated
            // passes within one stroke, so sharing it between strokes would erase too little.
            EraseGesture g;
            g.layer = doc.layers[0].id;
            g.at_x = s.at_x;
            g.at_y = s.at_y;
            g.state = make_eraser_state(*px.pixels);
            doc.erase_gesture = std::move(g);
            PointF prev{s.points[0].x, s.points[0].y};
            // The first point is erased alone, with both ends equal, so that a stroke of one point
            // still leaves its mark; the segments then continue from it.
            erase_pixels(doc, EraseMode::Single, prev, prev, s.size, *s.opacity);
            for (size_t i = 1; i < s.points.size(); ++i) {
                const PointF p{s.points[i].x, s.points[i].y};
                erase_pixels(doc, EraseMode::Segment, prev, p, s.size, *s.opacity);
                prev = p;
            }
            doc.erase_gesture.reset();
        } else {
            // Fetched again for each stroke, since the eraser can give the layer another buffer
            // when the old one is shared.
            PixelBuffer& target = layer_pixels_mut(px);
            // The last two arguments are the stroke's origin on the canvas, where the selection
            // mask is defined.
            StrokeState st = begin_stroke_state(s, target, int32_t(lx + s.at_x), int32_t(ly + s.at_y));
            paint_first_dab(st, target, -s.at_x, -s.at_y, mask);
            for (size_t i = 1; i < s.points.size(); ++i)
                paint_segment(st, target, -s.at_x, -s.at_y, {s.points[i].x, s.points[i].y}, s.points[i].pressure,
                              mask);
        }
    }
    return *px.pixels;
}

// A wavy line of `n` points with pressure rising and falling, on the 1/16-pixel grid.
std::vector<StrokePoint> wave(float x0, float y0, float step, int n, float amp) {
    std::vector<StrokePoint> pts;
    for (int i = 0; i < n; ++i) {
        // Sixteenths are exact in binary floating point, so the coordinates carry no rounding
        // error of their own.
        const float x = std::round((x0 + step * i) * 16) / 16;
        const float y = std::round((y0 + amp * std::sin(i * 0.7f)) * 16) / 16;
        // Pressure swings between 0.35 and 1 and is rounded to thousandths. The first point has
        // full pressure.
        const float p = i == 0 ? 1.0f : std::round((0.675f + 0.325f * std::cos(i * 0.9f)) * 1000) / 1000;
        pts.push_back({x, y, p});
    }
    return pts;
}

size_t count_differences(const PixelBuffer& a, const PixelBuffer& b) {
    size_t n = 0;
    // Counts bytes, not pixels, and walks the first buffer's length, so both must have the same
    // size.
    for (size_t i = 0; i < a.data.size(); ++i) n += a.data[i] != b.data[i];
    return n;
}

TEST(InkPaint, ReplayMatchesLiveDrawingBitForBit) {
    const Rgba ink{20, 90, 200, 255}, glaze{250, 40, 10, 128}, faint{0, 0, 0, 30};
    struct Case {
        const char* what;
        StrokeList strokes;
        uint32_t w, h;
    };
    std::vector<Case> cases;
    for (PenKind pen : {PenKind::Pen, PenKind::Marker, PenKind::Pencil})
        for (bool vary : {false, true})
            for (float size : {1.0f, 2.5f, 7.0f, 31.0f}) {
                StrokeList s;
                s.push_back(make_stroke(pen, vary, size, ink, 10, 40, wave(0, 0, 3.5f, 30, 12)));
                s.push_back(make_stroke(pen, vary, size, glaze, 5, 20, wave(3, 30, -1.25f, 25, 20)));
                // The sizes run from 2.5 to 47.5. At strength 0.6 some paint is left, so the faint
                // stroke that follows lands on clear, partly erased and full pixels.
                s.push_back(make_eraser(size * 1.5f + 1, 0.6f, 30, 30, wave(0, 0, 4, 12, 8)));
                s.push_back(make_stroke(pen, vary, size, faint, 60, 10, wave(0, 0, 0.75f, 40, 30)));
                cases.push_back({"pens at small sizes", std::move(s), 160, 90});
            }
    // The origins lie outside the layer or near its edges, so most of the large dabs have to be
    // clipped.
    cases.push_back({"size 500 crossing the layer edges",
                     {make_stroke(PenKind::Pen, true, 500, glaze, -100, 200, wave(0, 0, 60, 12, 90)),
                      make_eraser(120, 1.0f, 0, 0, {{300, 50, 1}, {330, 400, 1}, {100, 420, 1}}),
                      make_stroke(PenKind::Pencil, true, 500, ink, 250, 300, wave(0, 0, -40, 8, 60))},
                     600, 520});
    // The stroke at (5000, -5000) touches no pixel and must do so in both routes; the other
    // strokes give the case its paint.
    cases.push_back({"one-point strokes and a stroke off the layer",
                     {make_stroke(PenKind::Pencil, false, 9, ink, 20, 20, {{0.5f, 0.25f, 1}}),
                      make_stroke(PenKind::Pen, false, 4, ink, 5000, -5000, wave(0, 0, 3, 10, 2)),
                      make_eraser(1, 0.35f, 20, 20, {{0, 0, 1}}),
                      make_stroke(PenKind::Marker, true, 1, glaze, 0, 0, {{3.0625f, 4.5f, 1}})},
                     48, 48});
    // The repeated point makes a segment of length zero, and the pressure of 0.001 brings the pen
    // down to its smallest radius.
    cases.push_back({"negative points and repeated points",
                     {make_stroke(PenKind::Pencil, true, 12, glaze, 60, 60,
                                  {{0, 0, 1}, {-20, -7.5f, 0.35f}, {-20, -7.5f, 0.8f}, {-50, 10, 0.1f}}),
                      make_stroke(PenKind::Pen, true, 12, ink, 60, 60, {{-50, 10, 1}, {0, 0, 0.001f}})},
                     100, 100});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PixelBuffer live = draw_live(c.strokes, c.w, c.h, false);
        const PixelBuffer replay = render_ink(c.strokes, c.w, c.h);
        // Compared before the bytes, because the count below relies on equal sizes.
        ASSERT_EQ(replay.width, c.w);
        ASSERT_EQ(replay.height, c.h);
        EXPECT_EQ(count_differences(live, replay), 0u);
        EXPECT_EQ(count_differences(draw_live(c.strokes, c.w, c.h, true), replay), 0u) << "pixel by pixel";
        // Two blank images would match as well, so some alpha must be non-zero.
        size_t painted = 0;
        for (size_t i = 3; i < live.data.size(); i += 4) painted += live.data[i] != 0;
        EXPECT_GT(painted, 0u);
    }
}

// The replay runs in bands of 64 rows or more on the pool; on a tall image every pen, with
// and without pressure, with erasers between the ink, crosses many band borders (some dabs
// centred right on one) and must still give the bytes of one pass over the whole image.
TEST(InkPaint, ReplayInBandsMatchesOnePassAcrossBandBorders) {
    const Rgba ink{20, 90, 200, 255}, glaze{250, 40, 10, 128};
    StrokeList strokes;
    float x = 8;
    for (PenKind pen : {PenKind::Pen, PenKind::Marker, PenKind::Pencil})
        for (bool vary : {false, true}) {
            for (float size : {2.0f, 9.0f, 41.0f}) {
                // Down the image, through every border; points on the 1/16 grid.
                std::vector<StrokePoint> down;
                // 48 points 15 rows apart reach from row 0 to 705, past the last row of the image,
                // 699.
                for (int i = 0; i < 48; ++i) {
                    const float p = i == 0 ? 1.0f : std::round((0.6f + 0.4f * std::sin(i * 0.8f)) * 1000) / 1000;
                    down.push_back({std::round(6 * std::sin(i * 0.5f) * 16) / 16, 15.0f * i, p});
                }
                strokes.push_back(make_stroke(pen, vary, size, size > 9 ? glaze : ink, int64_t(x), 0, down));
                // Short strokes along the borders at rows 64 and 128, the dabs centred on them.
                strokes.push_back(make_stroke(pen, vary, size, glaze, 0, 64, {{2, 0, 1}, {190, 0.0625f, 0.5f}}));
                // Half a pixel above the border at one end and below it at the other, so the dabs
                // change sides along the way.
                strokes.push_back(make_stroke(pen, vary, size, ink, 0, 128, {{190, -0.5f, 1}, {3, 0.5f, 0.7f}}));
                // Starts at row 60 and swings 9 rows either way, so it crosses the border at 64
                // while erasing what lies on both sides.
                strokes.push_back(make_eraser(size + 3, 0.7f, int64_t(x), 60, wave(0, 0, 2.5f, 40, 9)));
                // 18 sets of strokes, 10 columns apart, start at columns 8 to 178 and so stay
                // within the width of 200.
                x += 10;
            }
        }
    const uint32_t w = 200, h = 700;
    const PixelBuffer live = draw_live(strokes, w, h, false);
    const PixelBuffer banded = render_ink(strokes, w, h);
    EXPECT_EQ(count_differences(live, banded), 0u);
    size_t painted = 0;
    for (size_t i = 3; i < live.data.size(); i += 4) painted += live.data[i] != 0;
    EXPECT_GT(painted, size_t(w) * h / 4);

    // A region across several bands is cleared and replayed; the rest keeps its bytes.
    PixelBuffer part(w, h);
    // A pattern instead of zeros: outside the region a stray write shows, and inside it pixels
    // that were not cleared before the replay would show through.
    for (size_t i = 0; i < part.data.size(); ++i) part.data[i] = uint8_t(i * 7 + 3);
    const PixelBuffer before = part;
    const DirtyRect region{17, 50, 183, 431};
    render_ink_region(strokes, part, region);
    size_t wrong = 0;
    for (uint32_t yy = 0; yy < h; ++yy)
        for (uint32_t xx = 0; xx < w; ++xx) {
            // The region is half-open: columns 17 to 182 and rows 50 to 430 are replayed.
            const bool inside = xx >= region.x0 && xx < region.x1 && yy >= region.y0 && yy < region.y1;
            const PixelBuffer& want = inside ? live : before;
            wrong += std::memcmp(part.pixel(xx, yy), want.pixel(xx, yy), 4) != 0;
        }
    EXPECT_EQ(wrong, 0u);
}

const uint8_t* px(const PixelBuffer& b, uint32_t x, uint32_t y) { return b.pixel(x, y); }

TEST(InkPaint, OnePointStrokeIsOneRoundDab) {
    const Stroke s = make_stroke(PenKind::Pen, false, 10, {200, 100, 50, 255}, 20, 20, {{0, 0, 1}});
    const PixelBuffer img = render_ink({s}, 40, 40);
    for (uint32_t y = 0; y < 40; ++y)
        for (uint32_t x = 0; x < 40; ++x) {
            // Distances run from pixel centres. With a radius of 5, coverage is 5.5 - d held
            // within 0 and 1: full up to 4.5, half at 5 and none from 5.5 on.
            const float d = std::hypot(x + 0.5f - 20, y + 0.5f - 20);
            const uint8_t* p = px(img, x, y);
            if (d <= 4.5f) {
                EXPECT_EQ(p[3], 255) << x << "," << y;
                EXPECT_EQ(p[0], 200);
                EXPECT_EQ(p[2], 50);
            } else if (d >= 5.5f) {
                EXPECT_EQ(p[3], 0) << x << "," << y;
            } else {
                EXPECT_NEAR(p[3], (5.5f - d) * 255, 0.51f) << x << "," << y;
            }
        }
}

TEST(InkPaint, AStrokeDoesNotDarkenWhereItCrossesItself) {
    const Rgba half{0, 0, 255, 128};
    // A loop that passes over its own start.
    const Stroke loop = make_stroke(PenKind::Pen, false, 8, half, 10, 30,
                                    {{0, 0, 1}, {40, 0, 1}, {40, -20, 1}, {20, -20, 1}, {20, 20, 1}});
    const PixelBuffer one = render_ink({loop}, 70, 70);
    int max_alpha = 0;
    for (size_t i = 3; i < one.data.size(); i += 4) max_alpha = std::max<int>(max_alpha, one.data[i]);
    // Overlapping dabs of one stroke keep the highest coverage and do not add up, so alpha never
    // passes the colour's own 128.
    EXPECT_EQ(max_alpha, 128);
    // In image coordinates the stroke runs along row 30 from column 10 to 50 and later comes down
    // column 30, so it meets itself here.
    EXPECT_EQ(px(one, 30, 30)[3], 128) << "the crossing";

    const PixelBuffer two = render_ink({loop, loop}, 70, 70);
    EXPECT_GT(px(two, 30, 30)[3], 128) << "a second stroke builds on the first";
}

// Rows with any paint in one column.
int painted_rows(const PixelBuffer& img, uint32_t x) {
    int n = 0;
    for (uint32_t y = 0; y < img.height; ++y) n += px(img, x, y)[3] != 0;
    return n;
}

TEST(InkPaint, PressureModels) {
    const Rgba black{0, 0, 0, 255};
    const std::vector<StrokePoint> fading{{0, 0, 1.0f}, {200, 0, 0.35f}};

    // Pen with vary narrows from the full radius to 0.35 of it.
    const PixelBuffer pen = render_ink({make_stroke(PenKind::Pen, true, 40, black, 20, 40, fading)}, 240, 80);
    EXPECT_EQ(painted_rows(pen, 20), 40);        // centres within 20 + 0.5 of the line
    EXPECT_NEAR(painted_rows(pen, 219), 15, 1);  // 2 × (0.35 × 20 + 0.5)
    const PixelBuffer still = render_ink({make_stroke(PenKind::Pen, false, 40, black, 20, 40, fading)}, 240, 80);
    // Columns 20 and 219 mirror each other, each half a pixel inside one end of the line, so
    // without vary the two counts must be equal.
    EXPECT_EQ(painted_rows(still, 219), painted_rows(still, 20));

    // The marker ignores vary and pressure.
    const PixelBuffer marker_vary =
        render_ink({make_stroke(PenKind::Marker, true, 40, black, 20, 40, fading)}, 240, 80);
    const PixelBuffer marker_plain =
        render_ink({make_stroke(PenKind::Marker, false, 40, black, 20, 40, {{0, 0, 1}, {200, 0, 1}})}, 240, 80);
    // One stroke has vary set and fading pressure, the other neither, yet no byte may differ.
    EXPECT_EQ(count_differences(marker_vary, marker_plain), 0u);

    // The pencil at pressure 0.35 paints at a quarter strength, times its grain of 0.7..1.
    StrokeState st = begin_stroke_state(make_stroke(PenKind::Pencil, true, 10, black, 0, 0, {{0, 0, 1}}),
                                        PixelBuffer(1, 1));
    EXPECT_FLOAT_EQ(pen_dab_shape(st, 0.35f).strength, 0.25f);
    EXPECT_FLOAT_EQ(pen_dab_shape(st, 1.0f).strength, 1.0f);
    // At very light pressure the strength can reach zero or less, so code that uses a shape cannot
    // count on a positive value.
    EXPECT_LE(pen_dab_shape(st, 0.01f).strength, 0.0f);
    // Pressure drops to 0.35 within the first pixel. The full-strength dabs reach only a few
    // columns further, so columns 20 to 59 show light dabs alone.
    const PixelBuffer pencil = render_ink(
        {make_stroke(PenKind::Pencil, true, 10, black, 0, 10, {{0, 0, 1}, {1, 0, 0.35f}, {60, 0, 0.35f}})}, 80, 20);
    int lo = 255, hi = 0;
    for (uint32_t x = 20; x < 60; ++x) {
        lo = std::min<int>(lo, px(pencil, x, 10)[3]);
        hi = std::max<int>(hi, px(pencil, x, 10)[3]);
    }
    // 255 × 0.25 × 0.7 = 44.6 at the darkest grain and 255 × 0.25 = 63.75 at the lightest.
    EXPECT_GE(lo, 44);
    EXPECT_LE(hi, 64);
    EXPECT_LT(lo, hi) << "grain varies from pixel to pixel";
}

TEST(InkPaint, PencilGrainFollowsTheStrokeNotTheImage) {
    // The same stroke replayed at another place of the image has the same grain pattern
    // only when its own coordinates move with it: the grain belongs to the stroke's grid.
    const Rgba black{0, 0, 0, 255};
    const std::vector<StrokePoint> pts{{0, 0, 1}, {30, 5, 1}};
    const PixelBuffer a = render_ink({make_stroke(PenKind::Pencil, false, 8, black, 10, 10, pts)}, 60, 40);
    const PixelBuffer b = render_ink({make_stroke(PenKind::Pencil, false, 8, black, 17, 23, pts)}, 60, 40);
    // The second stroke starts 7 columns and 13 rows further on, and the two reads differ by the
    // same amount. ASSERT is used since one wrong shift would fail at hundreds of pixels.
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 40; ++x) ASSERT_EQ(px(a, x + 3, y)[3], px(b, x + 10, y + 13)[3]);
}

// The pen's rules worked out afresh in double precision, for checking painted pixels against
// them: over transparent pixels, in a colour of full alpha, a pixel's alpha is 255 times the
// highest coverage any dab of the stroke gives it (times the pencil's grain).
double dab_coverage(double cx, double cy, double px, double py, double radius) {
    // One from half a pixel inside the radius, a half on it and zero from half a pixel outside.
    return std::clamp(radius - std::hypot(cx - px, cy - py) + 0.5, 0.0, 1.0);
}

double paper_grain(int64_t x, int64_t y) {
    // Stroke pixels can be negative. The conversion wraps them to 32 bits and the products wrap as
    // well, which unsigned arithmetic defines, so the same pixel gives the same grain on any run.
    uint32_t h = (uint32_t(x) * 0x9E3779B1u) ^ (uint32_t(y) * 0x85EBCA6Bu);
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    // The low byte picks the grain: 0 gives 0.7 and 255 gives 1. Pixel (0, 0) hashes to 0 and so
    // gets 0.7.
    return 0.7 + 0.3 * double(h % 256) / 255.0;
}

TEST(InkPaint, PencilDabPixelsFollowTheGrainFormula) {
    // One pencil dab of radius 4.5 about a point off the pixel grid, on a stroke whose grid
    // starts at (20, 15): pixel (x, y) of the image is stroke pixel (x - 20, y - 15).
    const Rgba ink{10, 20, 30, 255};
    const PointF at{0.25f, -0.5f};
    const PixelBuffer img =
        render_ink({make_stroke(PenKind::Pencil, false, 9, ink, 20, 15, {{at.x, at.y, 1}})}, 40, 32);
    int inner = 0;
    for (uint32_t y = 0; y < 32; ++y)
        for (uint32_t x = 0; x < 40; ++x) {
            // Converted to signed before subtracting: column 0 must become -20, which an unsigned
            // value cannot hold.
            const int64_t X = int64_t(x) - 20, Y = int64_t(y) - 15;
            const double c = dab_coverage(X + 0.5, Y + 0.5, at.x, at.y, 4.5);
            const double alpha = std::round(c * paper_grain(X, Y) * 255);
            const uint8_t* p = px(img, x, y);
            // The model rounds once, in double precision; one step of difference is allowed for
            // the painter's own arithmetic.
            ASSERT_NEAR(p[3], alpha, 1.0) << x << "," << y;
            if (p[3] != 0) {
                // The ink's channels add up to 60, so a changed colour byte shows without three
                // comparisons.
                EXPECT_EQ(p[0] + p[1] + p[2], 60) << x << "," << y;
            }
            inner += c == 1.0;
        }
    // Full coverage reaches 4 pixels from the centre, an area of about 50 pixels, so the grain is
    // really tested and not just the soft rim.
    EXPECT_GT(inner, 40);
}

TEST(InkPaint, SpacedStrokePixelsFollowTheSpacingFormula) {
    // Each stroke's dabs placed here from the spacing rule: a step of a quarter radius (for
    // the pen that varies, a quarter of the radius at the lower pressure of the segment),
    // never under half a pixel, and n = ceil(length / step) dabs at i / n of each segment.
    struct Case {
        const char* what;
        PenKind pen;
        bool vary;
        float size;
        std::vector<StrokePoint> points;
    };
    const Case cases[] = {
        {"pen", PenKind::Pen, false, 9, {{0, 0, 1}, {23.75f, 9.125f, 1}, {30.5f, 30.25f, 0.5f}}},
        {"pen that varies", PenKind::Pen, true, 16, {{0, 0, 1}, {41.3125f, 6.5f, 0.4f}}},
        {"marker at one pixel", PenKind::Marker, false, 1.5f, {{0, 0, 1}, {17.1875f, 5.0625f, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int64_t ax = 12, ay = 14;
        const uint32_t w = 72, h = 56;
        const double o = c.size / 2.0;
        auto radius = [&](double p) { return c.pen == PenKind::Pen && c.vary ? std::max(p * o, 0.5) : o; };
        struct Dab {
            double x, y, r;
        };
        // The first dab is placed at full pressure, whatever the first point says.
        std::vector<Dab> dabs{{c.points[0].x, c.points[0].y, radius(1.0)}};
        for (size_t k = 1; k < c.points.size(); ++k) {
            const StrokePoint a = c.points[k - 1], b = c.points[k];
            // Matches the first dab: the first segment also starts from pressure 1, and later ones
            // from the pressure at their start point.
            const double p0 = k == 1 ? 1.0 : a.pressure, p1 = b.pressure;
            // For the pen of size 16 going to pressure 0.4, the lower radius is 3.2 and the step
            // 0.8. Its length of 41.82 then takes 53 dabs. The marker of size 1.5 would step by
            // 0.1875 and is held at 0.5.
            const double q = c.pen == PenKind::Pen && c.vary ? std::max(std::min(p0, p1) * o, 0.5) * 0.25 : o * 0.25;
            const double step = std::max(q, 0.5);
            // At least one dab, so that a segment without length would not divide by zero below.
            const double n = std::max(std::ceil(std::hypot(b.x - a.x, b.y - a.y) / step), 1.0);
            // Starts at 1 because the dab at the segment's start was placed already; i = n lands
            // on the end point.
            for (int i = 1; i <= int(n); ++i) {
                const double t = i / n;
                dabs.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, radius(p0 + (p1 - p0) * t)});
            }
        }
        const PixelBuffer img =
            render_ink({make_stroke(c.pen, c.vary, c.size, {0, 0, 0, 255}, ax, ay, c.points)}, w, h);
        int partial = 0;
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                const double cx = double(x) - ax + 0.5, cy = double(y) - ay + 0.5;
                double cov = 0;
                // The strongest dab decides; adding them up would darken the overlaps.
                for (const Dab& d : dabs) cov = std::max(cov, dab_coverage(cx, cy, d.x, d.y, d.r));
                const double alpha = std::round(cov * 255);
                ASSERT_NEAR(px(img, x, y)[3], alpha, 1.0) << x << "," << y;
                partial += alpha > 0 && alpha < 255;
            }
        EXPECT_GT(partial, 20) << "the scalloped edge of the dabs is where the spacing shows";
    }
}

TEST(InkPaint, EraserStrokesInReplay) {
    const Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    const StrokeList strokes{
        make_stroke(PenKind::Pen, false, 10, red, 0, 20, {{0, 0, 1}, {60, 0, 1}}),
        make_stroke(PenKind::Pen, false, 10, blue, 30, 0, {{0, 0, 1}, {0, 60, 1}}),
        make_eraser(16, 1.0f, 30, 20, {{0, 0, 1}}),
        make_stroke(PenKind::Marker, false, 4, red, 30, 20, {{-2, 0, 1}, {2, 0, 1}}),
    };
    const PixelBuffer img = render_ink(strokes, 64, 64);
    // The centre of this pixel is 5.52 from the eraser's middle. The eraser has a radius of 8 and
    // wipes fully within 0.7 of it, 5.6.
    EXPECT_EQ(px(img, 24, 20)[3], 0) << "both earlier strokes are erased";
    EXPECT_EQ(px(img, 30, 25)[3], 0);
    // At 6.52 from the middle the eraser only weakens the paint, and it does so through alpha
    // alone.
    EXPECT_EQ(px(img, 30, 26)[2], 255) << "the colour bytes of an erased pixel stay";
    EXPECT_EQ(px(img, 30, 20)[3], 255) << "a later stroke is untouched by the eraser";
    EXPECT_EQ(px(img, 10, 20)[3], 255);
}

TEST(InkPaint, EmptySizesGiveOnePixel) {
    const StrokeList s{make_stroke(PenKind::Pen, false, 4, {0, 0, 0, 255}, 0, 0, {{0, 0, 1}})};
    // A zero side is raised to 1 while the other side is kept, so callers get an image with at
    // least one pixel.
    const PixelBuffer a = render_ink(s, 0, 7);
    EXPECT_EQ(a.width, 1u);
    EXPECT_EQ(a.height, 7u);
    const PixelBuffer b = render_ink({}, 5, 0);
    EXPECT_EQ(b.width, 5u);
    EXPECT_EQ(b.height, 1u);
    for (uint8_t v : b.data) EXPECT_EQ(v, 0);
}

TEST(InkPaint, DabsReportTheirSquareAndRefuseMismatchedTargets) {
    const Stroke s = make_stroke(PenKind::Pen, false, 6, {0, 0, 0, 255}, 0, 0, {{10, 10, 1}});
    PixelBuffer target(32, 32);
    StrokeState st = begin_stroke_state(s, target);
    auto r = paint_dab(st, target, 0, 0, {10, 10}, 3, 1, nullptr);
    ASSERT_TRUE(r);
    // Radius 3 about 10 gives 6 up to but not including 15: the dab's square with a margin for its
    // soft edge, wider than the painted pixels.
    EXPECT_EQ(*r, (DirtyRect{6, 6, 15, 15}));
    auto edge = paint_dab(st, target, 0, 0, {0, 31}, 3, 1, nullptr);
    ASSERT_TRUE(edge);
    // The same square, cut at the left and bottom edges of the image.
    EXPECT_EQ(*edge, (DirtyRect{0, 27, 5, 32}));
    EXPECT_FALSE(paint_dab(st, target, 0, 0, {-10, 10}, 3, 1, nullptr));
    PixelBuffer other(31, 32);
    // The state was made for 32 × 32, so a target of another size is refused before a pixel
    // changes.
    EXPECT_FALSE(paint_dab(st, other, 0, 0, {10, 10}, 3, 1, nullptr));
    for (uint8_t v : other.data) EXPECT_EQ(v, 0);
    // A coordinate that is not finite has no square to clip, so neither call may paint or report
    // one.
    EXPECT_FALSE(paint_dab(st, target, 0, 0, {NAN, 10}, 3, 1, nullptr));
    EXPECT_FALSE(paint_segment(st, target, 0, 0, {INFINITY, 3}, 1, nullptr));
}

TEST(InkPaint, SelectionClipsLiveDabs) {
    SelectionMask sel;
    sel.width = sel.height = 40;
    sel.mask.assign(40 * 40, 0);
    for (uint32_t y = 0; y < 40; ++y)
        for (uint32_t x = 20; x < 40; ++x) sel.mask[y * 40 + x] = 255;
    const Stroke s = make_stroke(PenKind::Pen, false, 10, {0, 0, 0, 255}, 0, 0, {{5, 15, 1}});
    PixelBuffer target(30, 30);
    // The layer lies at canvas x 10: its column 10 is canvas column 20.
    StrokeState st = begin_stroke_state(s, target, 10, 0);
    // The segment starts at the stroke's own first point, (5, 15), and crosses the edge of the
    // selection.
    paint_segment(st, target, 0, 0, {25, 15}, 1, &sel);
    // Layer column 9 is canvas column 19, the last one outside the selection.
    EXPECT_EQ(px(target, 9, 15)[3], 0);
    EXPECT_EQ(px(target, 10, 15)[3], 255);
}

TEST(InkPaint, LongSegmentsPaintExactlyTheirDabs) {
    // A segment from far outside the image paints the same as walking all of its dabs.
    const Stroke s = make_stroke(PenKind::Pen, true, 9, {10, 200, 30, 200}, 0, 0, {{-30000, 20.25f, 1}});
    PixelBuffer fast(64, 48), slow(64, 48);
    StrokeState a = begin_stroke_state(s, fast), b = begin_stroke_state(s, slow);
    const PointF from{-30000, 20.25f}, to{70, 30.5f};
    const int64_t ox = -7, oy = 5;  // the image shows stroke columns -7..56, rows 5..52
    paint_segment(a, fast, ox, oy, to, 0.6f, nullptr);
    // Must repeat the painter's step in the same float arithmetic: the lower radius is 0.6 × 4.5 =
    // 2.7 and a quarter of it 0.675. That makes about 44,500 dabs, nearly all of them far from the
    // image.
    const float o = 4.5f, step = std::fmax(std::fmax(0.6f * o, 0.5f) * 0.25f, 0.5f);
    const DabWalk all = walk_segment(from, to, step, INFINITY, ox, oy, 64, 48);
    // The slow route is only a fair reference if no dab at the end was left out of the walk.
    ASSERT_EQ(all.last, all.n);
    for (int64_t i = 1; i <= all.n; ++i) {
        const float t = dab_t(all, i);
        // Pressure falls evenly from the 1 at the start to 0.6, so every dab needs a shape of its
        // own.
        const DabShape d = pen_dab_shape(b, 1.0f + (0.6f - 1.0f) * t);
        paint_dab(b, slow, ox, oy, dab_at(from, to, t), d.radius, d.strength, nullptr);
    }
    EXPECT_EQ(count_differences(fast, slow), 0u);
    // Both images could be blank and still be equal, so the stroke must really have come into
    // view.
    EXPECT_GT(painted_rows(fast, 10), 0);
}

TEST(PixelEraser, SoftEdgeAndStrongestPassWins) {
    PixelBuffer img(40, 40);
    for (size_t i = 0; i < img.pixel_count(); ++i) {
        img.data[i * 4 + 0] = 90;
        img.data[i * 4 + 3] = 200;
    }
    EraserState es = make_eraser_state(img);
    erase_dab(img, 0, 0, {20, 20}, 10, 1.0f, nullptr, 0, 0, &es);
    for (uint32_t y = 0; y < 40; ++y)
        for (uint32_t x = 0; x < 40; ++x) {
            const float d = std::hypot(x + 0.5f - 20, y + 0.5f - 20);
            const uint8_t a = px(img, x, y)[3];
            // With radius 10 the inner 7 pixels are wiped clean and the strength then falls evenly
            // to zero at 10: at 8.5 it is a half, which leaves 100 of 200.
            if (d <= 7.0f) EXPECT_EQ(a, 0) << x << "," << y;
            else if (d > 10.0f) EXPECT_EQ(a, 200) << x << "," << y;
            else EXPECT_NEAR(a, (1 - (10 - d) / 3) * 200, 0.51f) << x << "," << y;
            EXPECT_EQ(px(img, x, y)[0], 90) << "colour bytes stay";
        }

    // Half strength, passed over three times in one gesture, erases only half.
    PixelBuffer soft(20, 20);
    for (size_t i = 0; i < soft.pixel_count(); ++i) soft.data[i * 4 + 3] = 200;
    EraserState gesture = make_eraser_state(soft);
    // Passes that built on each other would leave 25 of the 200. The shared state keeps the
    // strongest pass, so 100 remain.
    for (int pass = 0; pass < 3; ++pass) erase_dab(soft, 0, 0, {10, 10}, 6, 0.5f, nullptr, 0, 0, &gesture);
    EXPECT_EQ(px(soft, 10, 10)[3], 100);
    // Without a state every pass erases what is left.
    erase_dab(soft, 0, 0, {10, 10}, 6, 0.5f, nullptr, 0, 0, nullptr);
    EXPECT_EQ(px(soft, 10, 10)[3], 50);
}

// The layer sits at canvas (10, 10) and the stroke's origin at layer (5, 5), so stroke (0, 0) is
// canvas (15, 15). The gesture is left open, ready for erasing.
Document eraser_document() {
    Document doc;
    doc.width = doc.height = 50;
    Layer l;
    l.id = doc.new_layer_id();
    PixelBuffer full(30, 30);
    for (size_t i = 0; i < full.pixel_count(); ++i) full.data[i * 4 + 3] = 255;
    l.content = PixelContent{SharedPixels(std::move(full)), std::nullopt, std::nullopt, 10, 10};
    doc.layers.push_back(std::move(l));
    EraseGesture g;
    g.layer = doc.layers[0].id;
    g.at_x = 5;
    g.at_y = 5;
    doc.erase_gesture = g;
    return doc;
}

TEST(PixelEraser, DocumentEraserCopiesSharedPixelsAndTracksDirty) {
    Document doc = eraser_document();
    // Holding a second reference makes the buffer shared, which obliges the eraser to write to a
    // copy.
    const SharedPixels held = doc.layers[0].pixels()->pixels;  // as an undo step would hold it
    auto r = erase_pixels(doc, EraseMode::Single, {}, {0, 0}, 4, 1);
    ASSERT_TRUE(r);
    // Given in layer pixels: size 4 is a radius of 2 about (5, 5), with the far edge exclusive.
    EXPECT_EQ(*r, (DirtyRect{3, 3, 8, 8}));
    EXPECT_EQ(px(*doc.layers[0].pixels()->pixels, 5, 5)[3], 0);
    EXPECT_EQ(px(*held, 5, 5)[3], 255) << "the shared buffer must not change";
    auto r2 = erase_pixels(doc, EraseMode::Segment, {0, 0}, {10, 0}, 4, 1);
    ASSERT_TRUE(r2);
    // The segment ends at layer column 15, so its square ends at 18; the left edge comes from the
    // first call.
    EXPECT_EQ(*r2, (DirtyRect{3, 3, 18, 8})) << "joined with the dirty rectangle";
    EXPECT_EQ(doc.dirty->rect, *r2);
    EXPECT_EQ(doc.paint_revision, 2u);
}

TEST(PixelEraser, SelectionClipsAndClosedGesturesDoNothing) {
    Document doc = eraser_document();
    SelectionMask sel;
    sel.width = sel.height = 50;
    sel.mask.assign(50 * 50, 0);
    sel.mask[20 * 50 + 20] = 255;  // canvas (20, 20) = layer (10, 10) = stroke (5, 5)
    doc.selection = sel;
    ASSERT_TRUE(erase_pixels(doc, EraseMode::Single, {}, {5.5f, 5.5f}, 6, 1));
    const PixelBuffer& img = *doc.layers[0].pixels()->pixels;
    EXPECT_EQ(px(img, 10, 10)[3], 0);
    // Its centre is one pixel from the middle of the eraser and would be wiped if the mask did not
    // stop it.
    EXPECT_EQ(px(img, 11, 10)[3], 255);

    // A closed gesture and a missing one are refused alike.
    doc.erase_gesture->closed = true;
    EXPECT_FALSE(erase_pixels(doc, EraseMode::Single, {}, {6, 6}, 6, 1));
    doc.erase_gesture.reset();
    EXPECT_FALSE(erase_pixels(doc, EraseMode::Single, {}, {6, 6}, 6, 1));
    // One call erased and two were refused, yet all three raised the number, so a new revision
    // does not prove that pixels changed.
    EXPECT_EQ(doc.paint_revision, 3u) << "every call counts as painting";

    Document shapes = eraser_document();
    shapes.layers[0].content = ShapeObject{};
    // The gesture is open here, but a shape has no pixels to erase.
    EXPECT_FALSE(erase_pixels(shapes, EraseMode::Single, {}, {6, 6}, 6, 1));
}

}  // namespace
}  // namespace bw
