/*
 * Converts layer object records between JSON and the FileImage, FileShape and FileInk structs.
 * Reading enters at parse_file_object, which picks the kind, has kind_fields line up the values in
 * the order of that kind's key list, and passes them to parse_image, parse_shape or parse_ink,
 * which work by index and see a null pointer for a missing field. A rejected part travels up as
 * nullopt, so one bad stroke rejects its whole ink record. Writing goes through write_file_object,
 * which uses the keyed form and replaces or clamps values the reader would refuse.
 */
#include "core/formats/file_object.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/base/numeric.h"
#include "core/formats/style_json.h"

namespace bw {
namespace {

// Indexed by the numeric value of Tool, both when writing and in the search in parse_shape, so the
// order here must follow the enum.
constexpr std::string_view kToolNames[] = {"move", "select",   "arrow", "rect",    "ellipse", "line",
                                           "pen",  "polygon", "gradient", "text", "eyedrop", "eraser"};
// Same order as the alternatives of FileObject: the writer indexes this table with the variant's
// index().
constexpr std::string_view kKinds[] = {"image", "shape", "ink"};
// The order within each key list is part of the format: it fixes the positions in the array form
// and the f[0], f[1], ... indices the parsers use. Moving a key means changing both.
constexpr std::string_view kImageKeys[] = {"pos", "file", "transform"};
constexpr std::string_view kShapeKeys[] = {"pos", "tool", "a", "b", "angle", "text", "style"};
constexpr std::string_view kInkKeys[] = {"pos", "size", "strokes"};
constexpr std::string_view kTransformKeys[] = {"w", "h", "angle", "filter"};
constexpr std::string_view kStrokeKeys[] = {"pen", "color", "size", "vary", "opacity", "at", "points"};

// Stroke coordinates are sixteenths of a pixel; the reader keeps running sums within this.
constexpr int64_t kPointLimit = int64_t{1} << 28;

using Fields = std::vector<const JsonValue*>;

// The kind's fields of an object record: by key (the last of repeated keys), or by position
// after the kind in the array form.
std::optional<Fields> kind_fields(const JsonValue& v, std::span<const std::string_view> keys) {
    // Element 0 is the kind, so the values start at 1. A short array leaves its trailing fields
    // null: ["ink", [0,0], [10,10]] fills "pos" and "size" and leaves "strokes" missing, which
    // parse_ink then refuses. More values than keys reject the record.
    if (const auto* a = v.array()) {
        if (a->size() - 1 > keys.size()) return std::nullopt;
        Fields out(keys.size(), nullptr);
        for (size_t i = 1; i < a->size(); ++i) out[i - 1] = &(*a)[i];
        return out;
    }
    return record_fields(v, keys, DuplicateKeys::LastWins);
}

// A pair of integers of type T (`to` reads one), x first.
template <class T, class To>
bool int_pair(const JsonValue* v, T& x, T& y, To to) {
    const auto* a = v ? v->array() : nullptr;
    if (!a || a->size() != 2) return false;
    // Both numbers are converted before either is stored, so a failed call leaves x and y as they
    // were.
    const auto vx = to((*a)[0]), vy = to((*a)[1]);
    if (!vx || !vy) return false;
    x = *vx;
    y = *vy;
    return true;
}

bool i64_pair(const JsonValue* v, int64_t& x, int64_t& y) {
    return int_pair(v, x, y, [](const JsonValue& j) { return j.to_i64(); });
}

bool u32_pair(const JsonValue* v, uint32_t& x, uint32_t& y) {
    return int_pair(v, x, y, [](const JsonValue& j) { return j.to_u32(); });
}

bool f32_pair(const JsonValue* v, PointF& p) {
    const auto* a = v ? v->array() : nullptr;
    if (!a || a->size() != 2) return false;
    const auto vx = (*a)[0].to_f32(), vy = (*a)[1].to_f32();
    if (!vx || !vy) return false;
    p = {*vx, *vy};
    return true;
}

// An optional float: missing keeps `out`; present must be a number.
bool opt_f32(const JsonValue* v, float& out) {
    if (!v) return true;
    const auto f = v->to_f32();
    if (!f) return false;
    out = *f;
    return true;
}

// "w" and "h" are required; a missing "angle" keeps the struct's default of 0. A missing filter,
// or one that is not an integer from 0 to 3, keeps the default of 3.
std::optional<FileTransform> parse_transform(const JsonValue& v) {
    const auto f = record_fields(v, kTransformKeys, DuplicateKeys::LastWins);
    if (!f) return std::nullopt;
    FileTransform t;
    const auto w = (*f)[0] ? (*f)[0]->to_f32() : std::nullopt;
    const auto h = (*f)[1] ? (*f)[1]->to_f32() : std::nullopt;
    if (!w || !h || !opt_f32((*f)[2], t.angle)) return std::nullopt;
    t.w = *w;
    t.h = *h;
    // A filter this version does not know falls back to Lanczos rather than costing the layer.
    if ((*f)[3])
        if (const auto n = (*f)[3]->to_u64(); n && *n <= 3) t.filter = static_cast<uint8_t>(*n);
    return t;
}

std::optional<FileImage> parse_image(const Fields& f) {
    FileImage img;
    if (!i64_pair(f[0], img.x, img.y)) return std::nullopt;
    // An explicit null counts as a missing key for both "file" and "transform". Another wrong type
    // is an error, and a transform that does not parse rejects the image instead of being dropped.
    if (f[1] && !f[1]->is_null()) {
        const auto* s = f[1]->string();
        if (!s) return std::nullopt;
        img.file = *s;
    }
    if (f[2] && !f[2]->is_null()) {
        img.transform = parse_transform(*f[2]);
        if (!img.transform) return std::nullopt;
    }
    return img;
}

// Needs "pos", "tool", "a" and "b". Missing "angle", "text" or "style" keep the defaults of
// FileShape, but one that is present and malformed rejects the shape.
std::optional<FileShape> parse_shape(const Fields& f) {
    FileShape s;
    if (!i64_pair(f[0], s.x, s.y)) return std::nullopt;
    const auto* tool = f[1] ? f[1]->string() : nullptr;
    if (!tool) return std::nullopt;
    // "move", "select", "eyedrop" and "eraser" make no shape.
    size_t t = static_cast<size_t>(Tool::Arrow);
    while (t <= static_cast<size_t>(Tool::Text) && kToolNames[t] != *tool) ++t;
    // The search runs from Arrow to Text and ends one past Text when nothing matched: "line" stops
    // at index 5, while "eraser" runs on to 10 and is refused here.
    if (t > static_cast<size_t>(Tool::Text)) return std::nullopt;
    s.tool = static_cast<Tool>(t);
    if (!f32_pair(f[2], s.a) || !f32_pair(f[3], s.b) || !opt_f32(f[4], s.angle)) return std::nullopt;
    if (f[5]) {
        const auto* text = f[5]->string();
        if (!text) return std::nullopt;
        s.text = *text;
    }
    if (f[6]) {
        const auto style = parse_style(*f[6]);
        if (!style) return std::nullopt;
        s.style = *style;
    }
    return s;
}

std::optional<Stroke> parse_stroke(const JsonValue& v) {
    const auto fields = record_fields(v, kStrokeKeys, DuplicateKeys::LastWins);
    if (!fields) return std::nullopt;
    const auto& f = *fields;
    Stroke s;
    const auto* pen = f[0] ? f[0]->string() : nullptr;
    if (!pen) return std::nullopt;
    const auto color = f[1] ? parse_rgba(*f[1]) : std::nullopt;
    const auto size = f[2] ? f[2]->to_f32() : std::nullopt;
    if (!color || !size) return std::nullopt;
    s.color = *color;
    s.size = *size;
    if (f[3]) {
        const auto vary = f[3]->boolean();
        if (!vary) return std::nullopt;
        s.vary = *vary;
    }
    // Checked for its type with every pen, though only an eraser stroke keeps the value.
    std::optional<float> opacity;
    if (f[4] && !f[4]->is_null()) {
        opacity = f[4]->to_f32();
        if (!opacity) return std::nullopt;
    }
    if (!i64_pair(f[5], s.at_x, s.at_y)) return std::nullopt;
    const auto* pts = f[6] ? f[6]->array() : nullptr;
    // The points are a flat list of dx, dy, pressure triples, and at least one triple is required.
    if (!pts || pts->size() < 3 || pts->size() % 3 != 0) return std::nullopt;

    // An unknown pen name becomes the plain pen. So does "eraser", which is told apart only by
    // s.opacity being set; without a usable opacity it gets full strength, 1.0.
    if (*pen == "marker") s.pen = PenKind::Marker;
    else if (*pen == "pencil") s.pen = PenKind::Pencil;
    else s.pen = PenKind::Pen;
    if (*pen == "eraser") s.opacity = opacity && std::isfinite(*opacity) ? clamp01(*opacity) : 1.0f;

    s.points.reserve(pts->size() / 3);
    // X and Y are running sums, since each triple holds the step from the previous point; the
    // first is a step from 0,0. For example 16,32,500, 8,-16,1000 gives (1, 2) at pressure 0.5,
    // then sums of 24 and 16, which is (1.5, 1) at pressure 1.
    int64_t X = 0, Y = 0;
    for (size_t i = 0; i < pts->size(); i += 3) {
        const auto dx = (*pts)[i].to_i64(), dy = (*pts)[i + 1].to_i64(), p = (*pts)[i + 2].to_i64();
        if (!dx || !dy || !p) return std::nullopt;
        // The addition is checked on its own because a huge step could overflow int64_t before the
        // range test below sees the sum. That limit of 2^28 sixteenths is 2^24 = 16,777,216 pixels
        // either way.
        if (!checked_add(X, *dx, X) || !checked_add(Y, *dy, Y)) return std::nullopt;
        if (X < -kPointLimit || X > kPointLimit || Y < -kPointLimit || Y > kPointLimit) return std::nullopt;
        // Pressure is in thousandths and is clamped, not refused: 1500 reads as 1.0.
        const int64_t pc = std::clamp<int64_t>(*p, 0, 1000);
        s.points.push_back({static_cast<float>(X) * 0.0625f, static_cast<float>(Y) * 0.0625f,
                            static_cast<float>(pc) / 1000.0f});
    }
    return s;
}

// An empty "strokes" array is accepted, a missing one is not.
std::optional<FileInk> parse_ink(const Fields& f) {
    FileInk ink;
    if (!i64_pair(f[0], ink.x, ink.y) || !u32_pair(f[1], ink.w, ink.h)) return std::nullopt;
    const auto* strokes = f[2] ? f[2]->array() : nullptr;
    if (!strokes) return std::nullopt;
    ink.strokes.reserve(strokes->size());
    for (const auto& sv : *strokes) {
        auto s = parse_stroke(sv);
        if (!s) return std::nullopt;
        ink.strokes.push_back(std::move(*s));
    }
    return ink;
}

// Geometry without a default: NaN as 0, infinities held at the largest finite float.
float finite_coord(float v) {
    // Only NaN differs from itself. It has to be caught before the clamp, which works by comparing
    // and cannot order a NaN.
    if (v != v) return 0.0f;
    return std::clamp(v, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
}

void write_pair(JsonWriter& w, int64_t x, int64_t y) {
    w.begin_array();
    w.integer(x);
    w.integer(y);
    w.end_array();
}

void write_point(JsonWriter& w, const PointF& p) {
    w.begin_array();
    w.number(finite_coord(p.x));
    w.number(finite_coord(p.y));
    w.end_array();
}

// Rounds to the nearest sixteenth of a pixel, so 1.53 (24.48 sixteenths) is stored as 24 and reads
// back as 1.5.
int64_t sixteenths(float v) { return std::clamp(round_sat<int64_t>(v * 16.0f), -kPointLimit, kPointLimit); }

void write_stroke(JsonWriter& w, const Stroke& s) {
    // Indexed by the value of PenKind, so the order must follow that enum.
    static constexpr std::string_view kPens[] = {"pen", "marker", "pencil"};
    w.begin_object();
    w.key("pen");
    // A set opacity marks an eraser and takes precedence over s.pen. The pen kind of such a stroke
    // is not written, and it reads back as PenKind::Pen.
    w.string(s.opacity ? "eraser" : kPens[static_cast<size_t>(s.pen)]);
    w.key("color");
    write_rgba(w, s.color);
    w.key("size");
    w.number(finite_or(s.size, 8.0f));
    w.key("vary");
    w.boolean(s.vary);
    if (s.opacity) {
        w.key("opacity");
        w.number(finite_or(*s.opacity, 1.0f));
    }
    w.key("at");
    write_pair(w, s.at_x, s.at_y);
    w.key("points");
    w.begin_array();
    // Steps are taken between rounded positions, not rounded themselves, so the error does not
    // build up. For x = 0.04, 0.08, 0.12 the positions are 1, 1, 2 and the steps 1, 0, 1; rounding
    // each step of 0.64 alone would end at 3.
    int64_t px = 0, py = 0;
    for (const auto& p : s.points) {
        const int64_t X = sixteenths(p.x), Y = sixteenths(p.y);
        w.integer(X - px);
        w.integer(Y - py);
        w.integer(round_sat<int64_t>(p.pressure * 1000.0f));
        px = X;
        py = Y;
    }
    w.end_array();
    w.end_object();
}

}  // namespace

std::span<const std::string_view> tool_file_names() { return kToolNames; }

std::optional<FileObject> parse_file_object(const JsonValue& v) {
    // Stays null when the value is neither an array nor an object, or has no "type"; the test of
    // `kind` below then rejects it.
    const JsonValue* type = nullptr;
    if (const auto* a = v.array()) {
        if (a->empty()) return std::nullopt;
        type = &a->front();
    } else if (v.object()) {
        type = v.find("type");
    }
    const auto* kind = type ? type->string() : nullptr;
    if (!kind) return std::nullopt;
    if (*kind == kKinds[0]) {
        const auto f = kind_fields(v, kImageKeys);
        if (!f) return std::nullopt;
        if (auto img = parse_image(*f)) return FileObject(std::move(*img));
    } else if (*kind == kKinds[1]) {
        const auto f = kind_fields(v, kShapeKeys);
        if (!f) return std::nullopt;
        if (auto s = parse_shape(*f)) return FileObject(std::move(*s));
    } else if (*kind == kKinds[2]) {
        const auto f = kind_fields(v, kInkKeys);
        if (!f) return std::nullopt;
        if (auto ink = parse_ink(*f)) return FileObject(std::move(*ink));
    }
    // Reached by an unknown kind and by a record whose kind-specific parser refused it.
    return std::nullopt;
}

void write_file_object(JsonWriter& w, const FileObject& object) {
    w.begin_object();
    w.key("type");
    w.string(kKinds[object.index()]);
    if (const auto* img = std::get_if<FileImage>(&object)) {
        w.key("pos");
        write_pair(w, img->x, img->y);
        if (img->file) {
            w.key("file");
            w.string(*img->file);
        }
        if (const auto& t = img->transform) {
            w.key("transform");
            w.begin_object();
            w.key("w");
            w.number(finite_coord(t->w));
            w.key("h");
            w.number(finite_coord(t->h));
            w.key("angle");
            w.number(finite_or(t->angle, 0.0f));
            if (t->filter != 3) {
                w.key("filter");
                w.unsigned_integer(t->filter);
            }
            w.end_object();
        }
    } else if (const auto* s = std::get_if<FileShape>(&object)) {
        w.key("pos");
        write_pair(w, s->x, s->y);
        w.key("tool");
        // The min keeps a tool value past the end of the table from reading outside it; such a
        // value is written as the last name.
        w.string(kToolNames[std::min<size_t>(static_cast<size_t>(s->tool), std::size(kToolNames) - 1)]);
        w.key("a");
        write_point(w, s->a);
        w.key("b");
        write_point(w, s->b);
        w.key("angle");
        w.number(finite_or(s->angle, 0.0f));
        // Left out when empty, because the reader turns a missing "text" into the same empty
        // string.
        if (!s->text.empty()) {
            w.key("text");
            w.string(s->text);
        }
        w.key("style");
        write_style(w, s->style);
    } else {
        // The two tests above leave FileInk as the only alternative, so this get finds its type.
        const auto& ink = std::get<FileInk>(object);
        w.key("pos");
        write_pair(w, ink.x, ink.y);
        w.key("size");
        w.begin_array();
        w.unsigned_integer(ink.w);
        w.unsigned_integer(ink.h);
        w.end_array();
        w.key("strokes");
        w.begin_array();
        for (const auto& s : ink.strokes) write_stroke(w, s);
        w.end_array();
    }
    w.end_object();
}

}  // namespace bw
