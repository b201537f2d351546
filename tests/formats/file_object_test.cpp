/*
 * Turns JSON texts into FileObject values, a variant of shape, image and ink records, and back
 * again. Small helpers wrap the JSON reader and writer so that a case can be a single line of
 * text. Reading tests fix what is refused and which defaults fill the gaps, writing tests compare
 * exact text, and a round trip joins the two. Ink points need the most care: positions are stored
 * as whole sixteenths, each relative to the point before, and pressure as whole thousandths.
 */
#include "core/formats/file_object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/formats/style_json.h"

namespace bw {
namespace {

// A text that is not valid JSON fails the test here, so even records meant to be refused must be
// well-formed JSON.
JsonValue json(std::string_view text) {
    JsonReader r(text);
    JsonValue v;
    EXPECT_TRUE(r.read(v) && r.finish()) << text;
    return v;
}

std::optional<FileObject> read(std::string_view text) { return parse_file_object(json(text)); }

// The false asks for compact output, which the expected texts below rely on.
std::string write(const FileObject& o) {
    JsonWriter w(false);
    write_file_object(w, o);
    return w.take();
}

// Only the position, the tool and the two points are given; angle, text and the whole style must
// come out as their defaults.
TEST(FileObject, ShapeRecordReadsWithDefaults) {
    const auto o = read(R"({"type": "shape", "pos": [10, 20], "tool": "rect", "a": [0.5, 0], "b": [40, 30.25]})");
    ASSERT_TRUE(o);
    const auto& s = std::get<FileShape>(*o);
    EXPECT_EQ(s.x, 10);
    EXPECT_EQ(s.y, 20);
    EXPECT_EQ(s.tool, Tool::Rectangle);
    EXPECT_EQ(s.a, (PointF{0.5f, 0.0f}));
    EXPECT_EQ(s.b, (PointF{40.0f, 30.25f}));
    EXPECT_EQ(s.angle, 0.0f);
    EXPECT_EQ(s.text, "");
    EXPECT_EQ(s.style, Style{});
}

TEST(FileObject, AcceptsAndRejectsRecords) {
    // Without braces, so that cases can append keys. An appended "tool" repeats the one here, and
    // the later value is the one that counts: "pen" passes while "eraser" and "move" refuse the
    // record. The document parser, by contrast, refuses repeated keys.
    const std::string shape = R"("type": "shape", "pos": [1, 2], "tool": "rect", "a": [0, 0], "b": [1, 1])";
    const std::string stroke = R"("pen": "pen", "color": [1, 2, 3, 4], "size": 8, "at": [0, 0])";
    // Points come in threes and at least one is needed. The running sum of a coordinate, not just
    // each number, must stay within 2^28 = 268435456, so a step of 1 from there is refused. Two
    // steps of 2^63 - 1 would wrap round to -2, which looks in range, so the check has to come
    // before the addition.
    auto ink = [](std::string strokes) {
        return R"({"type": "ink", "pos": [0, 0], "size": [5, 5], "strokes": [)" + strokes + "]}";
    };
    struct Case {
        std::string text;
        bool ok;
    };
    // Whole numbers are fine where a float is wanted (angle 90), but not the reverse (pos 1.5). An
    // enum such as fill may be a plain word or an object with exactly one key, whose value is null
    // or empty. A null is accepted for an image's file and transform but not for a number. An
    // unknown fill word refuses the record, while an unknown filter word does not.
    const Case cases[] = {
        {"{" + shape + "}", true},
        {R"({"type": "Shape", "pos": [1, 2], "tool": "rect", "a": [0, 0], "b": [1, 1]})", false},
        {R"({"type": "circle"})", false},
        {R"({"pos": [1, 2]})", false},
        {"null", false},
        {"7", false},
        {"[]", false},
        {R"(["image", [1, 2]])", true},
        {R"(["image", [1, 2], null, null, 4])", false},
        {"{" + shape + R"(, "angle": 90})", true},
        {R"({"type": "shape", "pos": [1.5, 2], "tool": "rect", "a": [0, 0], "b": [1, 1]})", false},
        {R"({"type": "shape", "pos": [1, 2], "tool": "rect", "a": [0, 0, 0], "b": [1, 1]})", false},
        {"{" + shape + R"(, "angle": null})", false},
        {"{" + shape + R"(, "tool": "eraser"})", false},
        {"{" + shape + R"(, "tool": "move"})", false},
        {"{" + shape + R"(, "tool": "pen"})", true},
        {"{" + shape + R"(, "style": {"fill": "Hatch", "type": "x", "more": [[]]}})", true},
        {"{" + shape + R"(, "style": {"fill": {"Hatch": null}}})", true},
        {"{" + shape + R"(, "style": {"fill": {"Hatch": {}}}})", true},
        {"{" + shape + R"(, "style": {"fill": {"Hatch": 1}}})", false},
        {"{" + shape + R"(, "style": {"fill": {"Hatch": null, "None": null}}})", false},
        {"{" + shape + R"(, "style": {"fill": "hatch"}})", false},
        {"{" + shape + R"(, "style": {"stroke": [255, 0, 0]}})", false},
        {"{" + shape + R"(, "style": {"stroke": [256, 0, 0, 255]}})", false},
        {"{" + shape + R"(, "style": {"width": null}})", false},
        {"{" + shape + R"(, "style": [[1, 2, 3, 4], 2.5]})", true},
        {"{" + shape + R"(, "text": 5})", false},
        {R"({"type": "image", "pos": [0, 0], "file": null, "transform": null})", true},
        {R"({"type": "image", "pos": [0, 0], "file": 3})", false},
        {R"({"type": "image", "pos": [0, 0], "transform": {"w": 1}})", false},
        {R"({"type": "image", "pos": [0, 0], "transform": {"w": 1, "h": 2, "filter": "later"}})", true},
        {ink("{" + stroke + R"(, "points": [1, 2, 3]})"), true},
        {ink("{" + stroke + R"(, "points": []})"), false},
        {ink("{" + stroke + R"(, "points": [1, 2]})"), false},
        {ink("{" + stroke + R"(, "points": [1, 2, 3, 4]})"), false},
        {ink("{" + stroke + R"(, "points": [268435456, -268435456, 0]})"), true},
        {ink("{" + stroke + R"(, "points": [268435457, 0, 0]})"), false},
        {ink("{" + stroke + R"(, "points": [268435456, 0, 0, 1, 0, 0]})"), false},
        {ink("{" + stroke + R"(, "points": [9223372036854775807, 0, 0, 9223372036854775807, 0, 0]})"), false},
        {ink("{" + stroke + R"(, "points": [1.5, 0, 0]})"), false},
        {ink(R"({"pen": "pen", "size": 8, "at": [0, 0], "points": [1, 2, 3]})"), false},
        {R"({"type": "ink", "pos": [0, 0], "size": [-1, 5], "strokes": []})", false},
        {R"({"type": "ink", "pos": [0, 0], "size": [5, 5]})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(read(c.text).has_value(), c.ok);
    }
}

TEST(FileObject, StrokesDecodePointsPensAndEraserStrength) {
    const auto o = read(R"({"type": "ink", "pos": [3, 4], "size": [20, 30], "strokes": [
        {"pen": "marker", "color": [1, 2, 3, 4], "size": 5, "vary": true, "opacity": 0.3, "at": [7, -8],
         "points": [160, 160, 500, 16, -16, 1000, 0, 0, 1500, 0, 0, -5]},
        {"pen": "eraser", "color": [0, 0, 0, 0], "size": 9, "opacity": null, "at": [0, 0], "points": [0, 0, 0]},
        {"pen": "eraser", "color": [0, 0, 0, 0], "size": 9, "opacity": 1.5, "at": [0, 0], "points": [0, 0, 0]},
        {"pen": "", "color": [0, 0, 0, 0], "size": 9, "at": [0, 0], "points": [0, 0, 0], "type": {}}
    ]})");
    ASSERT_TRUE(o);
    const auto& ink = std::get<FileInk>(*o);
    EXPECT_EQ(ink.x, 3);
    EXPECT_EQ(ink.w, 20u);
    ASSERT_EQ(ink.strokes.size(), 4u);
    const Stroke& m = ink.strokes[0];
    EXPECT_EQ(m.pen, PenKind::Marker);
    // Opacity marks a stroke as an eraser stroke, so the marker's 0.3 must not be kept, or it
    // would start to erase.
    EXPECT_FALSE(m.opacity);  // dropped on a stroke that is not an eraser stroke
    EXPECT_TRUE(m.vary);
    EXPECT_EQ(m.at_x, 7);
    EXPECT_EQ(m.at_y, -8);
    // Positions add up and are divided by 16: 160 gives 10, then 160 + 16 = 176 gives 11 and 160 -
    // 16 = 144 gives 9. Pressure is not a difference: 500 is 0.5, while 1500 and -5 are held to 1
    // and 0.
    EXPECT_EQ(m.points, (std::vector<StrokePoint>{{10, 10, 0.5f}, {11, 9, 1.0f}, {11, 9, 1.0f}, {11, 9, 0.0f}}));
    // An eraser stroke needs a strength, so null becomes full strength, and 1.5 is cut to it.
    EXPECT_EQ(ink.strokes[1].opacity, 1.0f);
    EXPECT_EQ(ink.strokes[2].opacity, 1.0f);
    // A pen name that is not known, here an empty one, falls back to the plain pen.
    EXPECT_EQ(ink.strokes[3].pen, PenKind::Pen);
    EXPECT_FALSE(ink.strokes[3].vary);
}

TEST(FileObject, WritesKeysInOrderAndLeavesOutEmptyOnes) {
    FileShape s;
    s.x = 3;
    s.y = 20;
    s.tool = Tool::Text;
    s.a = {7.5f, 0.7f};
    s.b = {0.2f, 20.0f};
    // The empty text has no key, but the style is written in full, defaults included. Floats take
    // their shortest form: 0.7f is "0.7", where widening it to double first would bring out its
    // rounding error.
    EXPECT_EQ(write(s),
              R"({"type":"shape","pos":[3,20],"tool":"text","a":[7.5,0.7],"b":[0.2,20.0],"angle":0.0,"style":{)"
              R"("stroke":[230,30,40,255],"width":4.0,"fill":"None","fill_color":[255,220,0,110],"two_heads":false,)"
              R"("square":false,"ellipse":false,"poly":"Star","font":"","font_size":28.0,"arrow_kind":"Solid",)"
              R"("shaft":16.0,"hatch_width":2.0,"hatch_gap":10.0,"bold":false,"italic":false,"underline":false,)"
              R"("align":"Left","radius":0.0,"bg_radius":-1.0,"line_end":"Round"}})");

    // Filter 3 leaves no key behind, while filter 1 below is written as a number. A missing file
    // name drops its key too.
    EXPECT_EQ(write(FileImage{-1, 2, std::string("images/a.png"), FileTransform{10, 20.5f, 90, 3}}),
              R"({"type":"image","pos":[-1,2],"file":"images/a.png","transform":{"w":10.0,"h":20.5,"angle":90.0}})");
    EXPECT_EQ(write(FileImage{0, 0, std::nullopt, FileTransform{1, 1, 0, 1}}),
              R"({"type":"image","pos":[0,0],"transform":{"w":1.0,"h":1.0,"angle":0.0,"filter":1}})");

    FileInk ink{1, 2, 3, 4, {}};
    Stroke pen;
    // In sixteenths x is 8, 16 and 0.5, and the last rounds to 1, so the steps are 8, 8 and -15.
    // The last y, -0.5, rounds away from zero to -1, and -1 - 4 = -5. Differences are taken
    // between rounded values; rounding the difference itself would give -16 for x and let errors
    // build up along a stroke.
    pen.points = {{0.5f, 0.25f, 1.0f}, {1.0f, 0.25f, 0.8f}, {0.03125f, -0.03125f, 0.0005f}};
    pen.color = {1, 2, 3, 255};
    pen.at_x = -5;
    Stroke eraser;
    eraser.points = {{0, 0, 1}};
    // Having an opacity is what makes this an eraser stroke: it is written as "eraser" although
    // its pen says Marker.
    eraser.opacity = 0.5f;
    eraser.pen = PenKind::Marker;
    ink.strokes = {pen, eraser};
    EXPECT_EQ(write(ink),
              R"({"type":"ink","pos":[1,2],"size":[3,4],"strokes":[)"
              R"({"pen":"pen","color":[1,2,3,255],"size":8.0,"vary":false,"at":[-5,0],"points":[8,4,1000,8,0,800,-15,-5,1]},)"
              R"({"pen":"eraser","color":[0,0,0,255],"size":8.0,"vary":false,"opacity":0.5,"at":[0,0],"points":[0,0,1000]}]})");
}

TEST(FileObject, RecordsReadBackAsWritten) {
    Style st;
    st.fill = FillKind::Hatch;
    st.poly = PolyKind::Hexagon;
    st.arrow_kind = ArrowKind::Hollow;
    st.align = TextAlign::Justify;
    st.line_end = LineEnd::Point;
    // The quotes here and the line break in the shape's text check escaping in both directions.
    st.font = "DejaVu Sans \"Bold\"";
    st.bold = st.underline = st.two_heads = true;
    st.bg_radius = 3.25f;
    FileShape shape{-7, 8, Tool::Arrow, {0.1f, 2}, {3, 4.75f}, -30.5f, "linha 1\nlinha 2", st};
    Stroke s;
    // Values are chosen to fit the stored steps: 1.0625 is 17 sixteenths, -2.5 is -40, and 0.123
    // is 123 thousandths. Others would come back rounded and not compare equal.
    s.points = {{1.0625f, -2.5f, 0.123f}, {100, 200, 0}};
    s.pen = PenKind::Pencil;
    s.size = 2.5f;
    s.vary = true;
    Stroke e = s;
    e.opacity = 0.25f;
    // The record of an eraser stroke names no other pen, so the kind reads back as Pen; Pencil
    // would be lost and the comparison would fail.
    e.pen = PenKind::Pen;
    const FileObject objects[] = {
        FileImage{5, 6, std::string("images/0123456789abcdef.png"), FileTransform{100.4f, 0.2f, 270, 0}},
        FileImage{5, 6, std::nullopt, std::nullopt},
        shape,
        FileInk{-3, 4, 50, 60, {s, e}},
    };
    for (const auto& o : objects) {
        const std::string text = write(o);
        const auto back = read(text);
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(*back, o) << text;
        // Pretty or compact: the same record.
        JsonWriter pretty(true);
        write_file_object(pretty, o);
        EXPECT_EQ(*parse_file_object(json(pretty.text())), o);
    }
}

// JSON cannot hold NaN or infinity, and a null in their place would make the reader refuse the
// record. The writer therefore puts in a usable number for each: a default for sizes, 0 for a NaN
// coordinate or angle, and the largest float for an infinite shape coordinate.
TEST(FileObject, NonFiniteValuesAreWrittenReadable) {
    const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
    Style st;
    st.width = nan;
    st.font_size = inf;
    st.bg_radius = -inf;
    FileShape shape{0, 0, Tool::Line, {nan, inf}, {-inf, 1}, nan, "", st};
    Stroke s;
    s.points = {{inf, -inf, nan}};
    s.size = nan;
    s.opacity = nan;
    FileTransform t{nan, inf, -inf, 3};
    for (const FileObject& o : {FileObject(shape), FileObject(FileInk{0, 0, 1, 1, {s}}),
                                FileObject(FileImage{0, 0, std::string("f"), t})}) {
        const std::string text = write(o);
        EXPECT_EQ(text.find("null"), std::string::npos) << text;
        ASSERT_TRUE(read(text)) << text;
    }
    const auto back = std::get<FileShape>(*read(write(shape)));
    EXPECT_EQ(back.style.width, 4.0f);
    EXPECT_EQ(back.style.font_size, 28.0f);
    EXPECT_EQ(back.style.bg_radius, -1.0f);
    EXPECT_EQ(back.a.x, 0.0f);
    EXPECT_EQ(back.a.y, std::numeric_limits<float>::max());
    EXPECT_EQ(back.angle, 0.0f);
    const auto ink = std::get<FileInk>(*read(write(FileInk{0, 0, 1, 1, {s}})));
    // An infinite ink coordinate is held to the limit the reader accepts: 2^28 / 16 = 16777216.
    EXPECT_EQ(ink.strokes[0].points[0].x, 16777216.0f);  // 2^28 sixteenths
    EXPECT_EQ(ink.strokes[0].size, 8.0f);
    // A NaN opacity still marks an eraser stroke, so it is written as full strength and not
    // dropped.
    EXPECT_EQ(ink.strokes[0].opacity, 1.0f);
}

TEST(StyleJson, PreferencesRuleRefusesRepeatedKeys) {
    const auto v = json(R"({"width": 2, "width": 3})");
    // The parsed value keeps both entries, so the choice is left to parse_style: by default the
    // later width, 3, wins, while Refuse gives no style at all.
    EXPECT_EQ(parse_style(v)->width, 3.0f);
    EXPECT_FALSE(parse_style(v, DuplicateKeys::Refuse));
}

}  // namespace
}  // namespace bw
