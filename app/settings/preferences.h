// The user's preferences: the record `Config`, its file "brushwright.config.json", and the
// rules that read it (any damage gives the defaults), clamp it and write it. The frame
// writes the file once per change, after the last pointer button is released.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/result.h"
#include "core/model/objects.h"
#include "core/model/style.h"

namespace bw {

// The style presets of the shape and text tools, in file order.
struct Styles {
    Style arrow, rect, ellipse, line, polygon;
    Style text = text_default();

    static Style text_default() {
        Style s;
        s.fill_color = {255, 255, 255, 220};
        return s;
    }
    bool operator==(const Styles&) const = default;
};

// The preset a tool's objects are drawn with: Rectangle → rect, Circle → ellipse, Line →
// line, Polygon → polygon, Text → text; the arrow's for every other tool.
Style& style_preset(Styles& styles, Tool tool);
const Style& style_preset(const Styles& styles, Tool tool);

struct PenCfg {
    PenKind kind = PenKind::Pen;
    Rgba color{30, 30, 30, 255};
    float size = 8.0f;
    bool vary = true;
    bool operator==(const PenCfg&) const = default;
};

// Fields in the order they are written.
struct Config {
    std::vector<std::string> recent;  // newest first
    std::optional<std::string> last_dir;
    uint8_t jpeg_quality = 92;
    Styles styles;
    PenCfg pen;
    bool minimize_on_capture = false;
    std::optional<std::array<float, 2>> window_size;  // inner size in points
    Rgba grad_c1{255, 255, 255, 255};
    Rgba grad_c2{30, 120, 230, 255};
    float grad_angle = 0.0f;  // degrees
    float grad_mid = 50.0f;   // percent
    float eraser_size = 30.0f;
    float eraser_opacity = 100.0f;  // percent
    bool eraser_objects = false;
    uint8_t sel_shape = 0;  // 0 rectangular, 1 round, 2 lasso
    uint8_t sel_mode = 0;   // 0 new, 1 add, 2 subtract
    float sel_radius = 0.0f;
    std::string language = "pt";
    bool night_theme = true;

    // Field by field; floats by value. Allocates nothing, so the frame can compare every time.
    bool operator==(const Config&) const = default;
};

inline constexpr size_t kRecentFilesMax = 12;
inline constexpr uintmax_t kPreferencesFileMaxBytes = 1 << 20;

Config default_preferences();

// Applies the load-time limits to every field and preset (clamps, fallbacks for values
// that are not finite, an unknown language to "pt", an out-of-range window size dropped).
void sanitize_preferences(Config& cfg);

// Puts `path` at the front of `recent` (once), keeps 12 entries and makes its folder
// `last_dir` (an empty text for a bare file name).
void remember_recent_file(Config& cfg, const std::filesystem::path& path);

// The preferences file beside the executable when that folder is writable, else in
// $XDG_CONFIG_HOME/brushwright/ (~/.config/brushwright/); nothing when neither is known.
std::optional<std::filesystem::path> preferences_path();

// The record in the file's text, or nothing when the text is damaged in any way (syntax,
// types, ranges of 8-bit integers, named choices, a repeated key, depth over 128).
// The result is not yet sanitized.
std::optional<Config> parse_preferences(std::string_view text);

// The file's text: pretty JSON in field order, two-space indent, no final line break.
std::string serialize_preferences(const Config& cfg);

// The sanitized record of the file at `path`, or the defaults when it is missing, longer
// than 1 MiB, unreadable, not UTF-8 or damaged.
Config load_preferences_from(const std::optional<std::filesystem::path>& path);

// The same, and whether a file was read and found damaged (longer than 1 MiB, not UTF-8 or
// not a valid record; a missing or unreadable file is not damaged).
struct PreferencesLoad {
    Config config;
    bool damaged = false;
};
PreferencesLoad read_preferences_file(const std::optional<std::filesystem::path>& path);

// Moves a damaged preferences file aside before anything is written over it: to
// "<name>.damaged", or "<name>.damaged-2" … "-99" when that is taken (nothing is replaced).
// The new path, or nothing when it could not be moved.
std::optional<std::filesystem::path> keep_damaged_preferences(const std::filesystem::path& path);

// When `load` found the file damaged: keeps it aside and gives the status-line text that says
// so; nothing otherwise.
std::optional<std::string> keep_damaged_preferences_notice(const std::optional<std::filesystem::path>& path,
                                                           const PreferencesLoad& load);

// `load_preferences_from(preferences_path())`.
Config load_preferences();

// Replaces the file at `path` atomically with the record (a failed write leaves the old
// file whole); fails with the reason and the path.
Status write_preferences(const std::filesystem::path& path, const Config& cfg);

}  // namespace bw
