/*
 * Maps a Style to JSON and back. Reading collects the record's fields by key position, then passes
 * the present ones to small typed readers that fill a default Style; the first bad value rejects
 * the whole style. Writing emits the same keys in the same order. Enumerations travel as words
 * through the name tables, which both directions share and which are also handed out through
 * accessors.
 */
#include "core/formats/style_json.h"

#include "core/base/numeric.h"

namespace bw {
namespace {

// In these five tables a word's position is the numeric value of its enumerator: read_word casts
// the position to the enumeration and write_style indexes with the value. Reordering an
// enumeration without its table would silently change the meaning of saved files, and a new
// enumerator needs a new word at the same position.
constexpr std::string_view kFillNames[] = {"None", "Solid", "Hatch"};
constexpr std::string_view kPolyNames[] = {"Triangle", "Pentagon", "Hexagon", "Star"};
constexpr std::string_view kArrowNames[] = {"Open", "Solid", "Hollow"};
constexpr std::string_view kAlignNames[] = {"Left", "Center", "Right", "Justify"};
constexpr std::string_view kLineEndNames[] = {"Round", "Square", "Point"};

// parse_style addresses these keys by position, from 0 for "stroke" to 20 for "line_end". A key
// inserted in the middle shifts the numbers in its take calls, and write_style must follow the
// same order.
constexpr std::string_view kStyleKeys[] = {
    "stroke", "width",      "fill",    "fill_color", "two_heads", "square", "ellipse",
    "poly",   "font",       "font_size", "arrow_kind", "shaft",   "hatch_width", "hatch_gap",
    "bold",   "italic",     "underline", "align",     "radius",   "bg_radius",   "line_end",
};

// Turns a word into the enumerator at the same position: with kFillNames, "Hatch" is position 2
// and becomes the value 2. Like the three readers below, it assigns out only on success, so a
// failed read leaves the previous value.
template <class E>
bool read_word(const JsonValue& v, std::span<const std::string_view> names, E& out) {
    const auto i = parse_word(v, names);
    if (!i) return false;
    out = static_cast<E>(*i);
    return true;
}

bool read_float(const JsonValue& v, float& out) {
    const auto f = v.to_f32();
    if (!f) return false;
    out = *f;
    return true;
}

bool read_flag(const JsonValue& v, bool& out) {
    const auto b = v.boolean();
    if (!b) return false;
    out = *b;
    return true;
}

bool read_colour(const JsonValue& v, Rgba& out) {
    const auto c = parse_rgba(v);
    if (!c) return false;
    out = *c;
    return true;
}

}  // namespace

std::span<const std::string_view> fill_kind_names() { return kFillNames; }
std::span<const std::string_view> poly_kind_names() { return kPolyNames; }
std::span<const std::string_view> arrow_kind_names() { return kArrowNames; }
std::span<const std::string_view> text_align_names() { return kAlignNames; }
std::span<const std::string_view> line_end_names() { return kLineEndNames; }

// Accepts a plain string or a single-key object and then searches the names in order, so the
// result is a position in names. A value of another type leaves name null and gives nothing.
std::optional<size_t> parse_word(const JsonValue& v, std::span<const std::string_view> names) {
    const std::string* name = v.string();
    if (const auto* o = v.object()) {
        // The form of a named value without data: {"Hatch": null} or {"Hatch": {}}.
        if (o->size() != 1) return std::nullopt;
        const JsonValue& data = o->front().second;
        const auto* inner = data.object();
        // {"Hatch": {}} passes and the key becomes the word, while {"Hatch": 3} is refused,
        // because data attached to the name would otherwise be dropped unnoticed.
        if (!data.is_null() && !(inner && inner->empty())) return std::nullopt;
        name = &o->front().first;
    }
    if (!name) return std::nullopt;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == *name) return i;
    return std::nullopt;
}

std::optional<Rgba> parse_rgba(const JsonValue& v) {
    const auto* a = v.array();
    if (!a || a->size() != 4) return std::nullopt;
    Rgba c;
    for (size_t i = 0; i < 4; ++i) {
        // The range is checked on the wide integer before narrowing; otherwise 256 would become 0
        // instead of being refused.
        const auto u = (*a)[i].to_u64();
        if (!u || *u > 255) return std::nullopt;
        c[i] = static_cast<uint8_t>(*u);
    }
    return c;
}

void write_rgba(JsonWriter& w, const Rgba& c) {
    w.begin_array();
    for (uint8_t b : c) w.unsigned_integer(b);
    w.end_array();
}

std::optional<Style> parse_style(const JsonValue& v, DuplicateKeys rule) {
    const auto fields = record_fields(v, kStyleKeys, rule);
    if (!fields) return std::nullopt;
    // Starts from the defaults, so a key that is absent simply leaves its member as it is.
    Style s;
    const auto& f = *fields;
    bool ok = true;
    // Reads field i if it is present, and does nothing once an earlier field has failed. The
    // partly filled style is never returned, since ok is tested at the end.
    auto take = [&](size_t i, auto&& read) {
        if (ok && f[i]) ok = read(*f[i]);
    };
    take(0, [&](const JsonValue& x) { return read_colour(x, s.stroke); });
    take(1, [&](const JsonValue& x) { return read_float(x, s.width); });
    take(2, [&](const JsonValue& x) { return read_word(x, kFillNames, s.fill); });
    take(3, [&](const JsonValue& x) { return read_colour(x, s.fill_color); });
    take(4, [&](const JsonValue& x) { return read_flag(x, s.two_heads); });
    take(5, [&](const JsonValue& x) { return read_flag(x, s.square); });
    take(6, [&](const JsonValue& x) { return read_flag(x, s.ellipse); });
    take(7, [&](const JsonValue& x) { return read_word(x, kPolyNames, s.poly); });
    take(8, [&](const JsonValue& x) {
        // The font is taken as any string; whether such a font exists is not checked here.
        const auto* str = x.string();
        if (str) s.font = *str;
        return str != nullptr;
    });
    take(9, [&](const JsonValue& x) { return read_float(x, s.font_size); });
    take(10, [&](const JsonValue& x) { return read_word(x, kArrowNames, s.arrow_kind); });
    take(11, [&](const JsonValue& x) { return read_float(x, s.shaft); });
    take(12, [&](const JsonValue& x) { return read_float(x, s.hatch_width); });
    take(13, [&](const JsonValue& x) { return read_float(x, s.hatch_gap); });
    take(14, [&](const JsonValue& x) { return read_flag(x, s.bold); });
    take(15, [&](const JsonValue& x) { return read_flag(x, s.italic); });
    take(16, [&](const JsonValue& x) { return read_flag(x, s.underline); });
    take(17, [&](const JsonValue& x) { return read_word(x, kAlignNames, s.align); });
    take(18, [&](const JsonValue& x) { return read_float(x, s.radius); });
    take(19, [&](const JsonValue& x) { return read_float(x, s.bg_radius); });
    take(20, [&](const JsonValue& x) { return read_word(x, kLineEndNames, s.line_end); });
    if (!ok) return std::nullopt;
    return s;
}

void write_style(JsonWriter& w, const Style& s) {
    // A default style, the source of the replacement values for floats that are not finite. JSON
    // has no form for NaN or infinity, so an infinite width is written as d.width.
    const Style d;
    w.begin_object();
    w.key("stroke");
    write_rgba(w, s.stroke);
    w.key("width");
    w.number(finite_or(s.width, d.width));
    w.key("fill");
    // The value indexes the table directly, so it must be one of the enumerators that have a word;
    // the same holds for poly, arrow_kind, align and line_end.
    w.string(kFillNames[static_cast<size_t>(s.fill)]);
    w.key("fill_color");
    write_rgba(w, s.fill_color);
    w.key("two_heads");
    w.boolean(s.two_heads);
    w.key("square");
    w.boolean(s.square);
    w.key("ellipse");
    w.boolean(s.ellipse);
    w.key("poly");
    w.string(kPolyNames[static_cast<size_t>(s.poly)]);
    w.key("font");
    w.string(s.font);
    w.key("font_size");
    w.number(finite_or(s.font_size, d.font_size));
    w.key("arrow_kind");
    w.string(kArrowNames[static_cast<size_t>(s.arrow_kind)]);
    w.key("shaft");
    w.number(finite_or(s.shaft, d.shaft));
    w.key("hatch_width");
    w.number(finite_or(s.hatch_width, d.hatch_width));
    w.key("hatch_gap");
    w.number(finite_or(s.hatch_gap, d.hatch_gap));
    w.key("bold");
    w.boolean(s.bold);
    w.key("italic");
    w.boolean(s.italic);
    w.key("underline");
    w.boolean(s.underline);
    w.key("align");
    w.string(kAlignNames[static_cast<size_t>(s.align)]);
    w.key("radius");
    w.number(finite_or(s.radius, d.radius));
    w.key("bg_radius");
    w.number(finite_or(s.bg_radius, d.bg_radius));
    w.key("line_end");
    w.string(kLineEndNames[static_cast<size_t>(s.line_end)]);
    w.end_object();
}

}  // namespace bw
