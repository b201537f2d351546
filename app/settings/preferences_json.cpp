/*
 * Converts the preferences record to and from JSON. Reading builds a tree of values, then lays the
 * given keys over a default `Config`; a missing key keeps its default, while a value of the wrong
 * kind refuses the whole text. Writing walks the same keys in the same order. The key tables tie
 * the two directions together: the readers address fields by position in them, so a table and the
 * code that indexes it must change together.
 */
#include <array>
#include <span>
#include <string_view>

#include "app/settings/preferences.h"
#include "core/formats/atomic_file.h"
#include "core/formats/json.h"
#include "core/formats/style_json.h"

namespace bw {
namespace {

// The position of a key here is the index `read_config` uses: "jpeg_quality" is 2, "night_theme"
// is 18. A key inserted in the middle shifts every index after it. `serialize_preferences` spells
// the names out again and must match.
constexpr std::array<std::string_view, 19> kConfigKeys{
    "recent",       "last_dir",       "jpeg_quality", "styles",         "pen",       "minimize_on_capture",
    "window_size",  "grad_c1",        "grad_c2",      "grad_angle",     "grad_mid",  "eraser_size",
    "eraser_opacity", "eraser_objects", "sel_shape",  "sel_mode",       "sel_radius", "language",
    "night_theme"};
// Same order as the `presets` arrays in `read_styles` and `serialize_preferences`, which are
// paired with these names by index.
constexpr std::array<std::string_view, 6> kStylesKeys{"arrow", "rect", "ellipse", "line", "polygon", "text"};
constexpr std::array<std::string_view, 4> kPenKeys{"kind", "color", "size", "vary"};
// The order must be that of the `PenKind` values, because the index is cast to the enum when
// reading and the enum to the index when writing.
constexpr std::array<std::string_view, 3> kPenKindNames{"Pen", "Marker", "Pencil"};

// Nesting deeper than this many arrays and objects counts as damage.
constexpr size_t kMaxDepth = 128;

// Like the other small readers below, returns false for a value of the wrong kind and then leaves
// `out` as it was.
bool read_flag(const JsonValue& v, bool& out) {
    const auto b = v.boolean();
    if (b) out = *b;
    return b.has_value();
}

bool read_number(const JsonValue& v, float& out) {
    const auto f = v.to_f32();  // too large for a float: infinite, which sanitizing replaces
    if (f) out = *f;
    return f.has_value();
}

// An integer key holds 0..255 only; 92.0 is not an integer.
bool read_byte(const JsonValue& v, uint8_t& out) {
    const auto u = v.to_u64();
    // Without this test the cast would wrap, turning 256 into 0. A value of 300 therefore makes
    // the file damaged, while a quality of 5 is accepted here and raised to 10 by sanitizing.
    if (!u || *u > 255) return false;
    out = static_cast<uint8_t>(*u);
    return true;
}

bool read_colour(const JsonValue& v, Rgba& out) {
    const auto c = parse_rgba(v);
    if (c) out = *c;
    return c.has_value();
}

bool read_text(const JsonValue& v, std::string& out) {
    const std::string* s = v.string();
    if (s) out = *s;
    return s != nullptr;
}

// One entry that is not a string refuses the list. `out` may then hold the entries before it,
// which does no harm because `parse_preferences` discards the record on failure.
bool read_recent(const JsonValue& v, std::vector<std::string>& out) {
    const auto* a = v.array();
    if (!a) return false;
    out.clear();
    for (const JsonValue& e : *a) {
        const std::string* s = e.string();
        if (!s) return false;
        out.push_back(*s);
    }
    return true;
}

bool read_window_size(const JsonValue& v, std::optional<std::array<float, 2>>& out) {
    // Null is a valid value meaning no stored size; it is what the writer puts when `window_size`
    // is empty.
    if (v.is_null()) {
        out.reset();
        return true;
    }
    const auto* a = v.array();
    if (!a || a->size() != 2) return false;
    // Filled apart from `out`, so that a pair whose second number is bad does not replace the size
    // with half a result.
    std::array<float, 2> size{};
    for (size_t i = 0; i < 2; ++i)
        if (!read_number((*a)[i], size[i])) return false;
    out = size;
    return true;
}

bool read_styles(const JsonValue& v, Styles& out) {
    const auto fields = record_fields(v, kStylesKeys, DuplicateKeys::Refuse);
    if (!fields) return false;
    // Pointers into `out`, in the order of `kStylesKeys`, so that one loop serves all presets.
    Style* presets[] = {&out.arrow, &out.rect, &out.ellipse, &out.line, &out.polygon, &out.text};
    for (size_t i = 0; i < kStylesKeys.size(); ++i) {
        if (!(*fields)[i]) continue;  // a missing preset keeps its own default
        // A key missing inside a preset takes the common style default, the text preset too.
        const auto s = parse_style(*(*fields)[i], DuplicateKeys::Refuse);
        if (!s) return false;
        *presets[i] = *s;
    }
    return true;
}

bool read_pen(const JsonValue& v, PenCfg& out) {
    const auto fields = record_fields(v, kPenKeys, DuplicateKeys::Refuse);
    if (!fields) return false;
    const auto& f = *fields;
    if (f[0]) {
        const auto kind = parse_word(*f[0], kPenKindNames);
        if (!kind) return false;
        out.kind = static_cast<PenKind>(*kind);
    }
    // A null slot is a key that was not given: it counts as success and leaves the field alone.
    // {"size": 12} changes the size and keeps the default kind, colour and `vary`.
    return (!f[1] || read_colour(*f[1], out.color)) && (!f[2] || read_number(*f[2], out.size)) &&
           (!f[3] || read_flag(*f[3], out.vary));
}

// Fills `c` from the top-level object and stops at the first value that does not fit. `c` must
// already hold the defaults, and it is left partly filled when this returns false.
bool read_config(const JsonValue& v, Config& c) {
    const auto fields = record_fields(v, kConfigKeys, DuplicateKeys::Refuse);
    if (!fields) return false;
    const auto& f = *fields;
    auto given = [&](size_t i) { return f[i] != nullptr; };
    if (given(0) && !read_recent(*f[0], c.recent)) return false;
    if (given(1)) {
        // Null means no folder and differs from an empty text, which is kept. `emplace` creates
        // the string that `read_text` then writes into.
        if (f[1]->is_null())
            c.last_dir.reset();
        else if (!read_text(*f[1], c.last_dir.emplace()))
            return false;
    }
    return (!given(2) || read_byte(*f[2], c.jpeg_quality)) && (!given(3) || read_styles(*f[3], c.styles)) &&
           (!given(4) || read_pen(*f[4], c.pen)) && (!given(5) || read_flag(*f[5], c.minimize_on_capture)) &&
           (!given(6) || read_window_size(*f[6], c.window_size)) && (!given(7) || read_colour(*f[7], c.grad_c1)) &&
           (!given(8) || read_colour(*f[8], c.grad_c2)) && (!given(9) || read_number(*f[9], c.grad_angle)) &&
           (!given(10) || read_number(*f[10], c.grad_mid)) && (!given(11) || read_number(*f[11], c.eraser_size)) &&
           (!given(12) || read_number(*f[12], c.eraser_opacity)) &&
           (!given(13) || read_flag(*f[13], c.eraser_objects)) && (!given(14) || read_byte(*f[14], c.sel_shape)) &&
           (!given(15) || read_byte(*f[15], c.sel_mode)) && (!given(16) || read_number(*f[16], c.sel_radius)) &&
           (!given(17) || read_text(*f[17], c.language)) && (!given(18) || read_flag(*f[18], c.night_theme));
}

}  // namespace

std::optional<Config> parse_preferences(std::string_view text) {
    JsonReader r(text, kMaxDepth);
    JsonValue v;
    // The reader must both read a value and finish successfully; a failure of either is damage.
    if (!r.read(v) || !r.finish()) return std::nullopt;
    // The defaults go in first, because the readers touch only the fields whose keys are given.
    Config c = default_preferences();
    if (!read_config(v, c)) return std::nullopt;
    return c;
}

// Writes every field, also those equal to their defaults, in the order of `kConfigKeys`. Absent
// optional values become null rather than being left out.
std::string serialize_preferences(const Config& c) {
    JsonWriter w(true);
    w.begin_object();
    w.key("recent");
    w.begin_array();
    for (const std::string& r : c.recent) w.string(r);
    w.end_array();
    w.key("last_dir");
    if (c.last_dir)
        w.string(*c.last_dir);
    else
        w.null();
    w.key("jpeg_quality");
    w.integer(c.jpeg_quality);
    w.key("styles");
    w.begin_object();
    const Style* presets[] = {&c.styles.arrow, &c.styles.rect, &c.styles.ellipse,
                              &c.styles.line,  &c.styles.polygon, &c.styles.text};
    for (size_t i = 0; i < kStylesKeys.size(); ++i) {
        w.key(kStylesKeys[i]);
        write_style(w, *presets[i]);
    }
    w.end_object();
    w.key("pen");
    w.begin_object();
    w.key("kind");
    // The enum value indexes the table directly, without a range check, so a new pen kind needs
    // its name added there before it can be written.
    w.string(kPenKindNames[static_cast<size_t>(c.pen.kind)]);
    w.key("color");
    write_rgba(w, c.pen.color);
    w.key("size");
    w.number(c.pen.size);
    w.key("vary");
    w.boolean(c.pen.vary);
    w.end_object();
    w.key("minimize_on_capture");
    w.boolean(c.minimize_on_capture);
    w.key("window_size");
    if (c.window_size) {
        w.begin_array();
        w.number((*c.window_size)[0]);
        w.number((*c.window_size)[1]);
        w.end_array();
    } else {
        w.null();
    }
    w.key("grad_c1");
    write_rgba(w, c.grad_c1);
    w.key("grad_c2");
    write_rgba(w, c.grad_c2);
    w.key("grad_angle");
    w.number(c.grad_angle);
    w.key("grad_mid");
    w.number(c.grad_mid);
    w.key("eraser_size");
    w.number(c.eraser_size);
    w.key("eraser_opacity");
    w.number(c.eraser_opacity);
    w.key("eraser_objects");
    w.boolean(c.eraser_objects);
    w.key("sel_shape");
    w.integer(c.sel_shape);
    w.key("sel_mode");
    w.integer(c.sel_mode);
    w.key("sel_radius");
    w.number(c.sel_radius);
    w.key("language");
    w.string(c.language);
    w.key("night_theme");
    w.boolean(c.night_theme);
    w.end_object();
    return w.take();
}

Status write_preferences(const std::filesystem::path& path, const Config& cfg) {
    const std::string text = serialize_preferences(cfg);
    // The span only views the bytes of `text`, so the string has to stay alive until the write
    // returns.
    return write_file_atomically(
        path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace bw
