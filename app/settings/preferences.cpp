/*
 * Keeps a `Config` within its limits, picks the style preset of a tool, maintains the recent-files
 * list and decides where the preferences file lives. Limits are applied in place, field by field,
 * so one bad number does not cost the user the other settings. No function here keeps state
 * between calls.
 */
#include "app/settings/preferences.h"

#include <algorithm>
#include <cmath>

#include "app/platform/system_paths.h"
#include "core/base/utf8_lossy.h"

namespace bw {
namespace {

// A number that is not finite takes its fallback; any other is held to [lo, hi].
void clamp_or(float& v, float fallback, float lo, float hi) { v = std::isfinite(v) ? std::clamp(v, lo, hi) : fallback; }

void sanitize_style(Style& s) {
    clamp_or(s.width, 4.0f, 1.0f, 1000.0f);
    clamp_or(s.shaft, 16.0f, 1.0f, 5000.0f);
    clamp_or(s.hatch_width, 2.0f, 0.5f, 500.0f);
    clamp_or(s.hatch_gap, 10.0f, 2.0f, 2000.0f);
    clamp_or(s.radius, 0.0f, 0.0f, 5000.0f);
    // The lower limit is -1 and not 0, so that the fallback value itself passes the clamp
    // unchanged.
    clamp_or(s.bg_radius, -1.0f, -1.0f, 5000.0f);
    clamp_or(s.font_size, 28.0f, 1.0f, 5000.0f);
}

}  // namespace

Style& style_preset(Styles& styles, Tool tool) {
    // The cast to const picks the other overload; without it this function would call itself
    // without end. Taking the const off again is valid because `styles` came in non-const.
    return const_cast<Style&>(style_preset(static_cast<const Styles&>(styles), tool));
}

const Style& style_preset(const Styles& styles, Tool tool) {
    switch (tool) {
        case Tool::Rectangle: return styles.rect;
        case Tool::Circle: return styles.ellipse;
        case Tool::Line: return styles.line;
        case Tool::Polygon: return styles.polygon;
        case Tool::Text: return styles.text;
        default: return styles.arrow;
    }
}

Config default_preferences() { return Config{}; }

void sanitize_preferences(Config& cfg) {
    // A quality of 5 becomes 10 and one of 200 becomes 100.
    cfg.jpeg_quality = std::clamp<uint8_t>(cfg.jpeg_quality, 10, 100);
    if (cfg.language != "pt" && cfg.language != "en" && cfg.language != "es") cfg.language = "pt";
    clamp_or(cfg.grad_angle, 0.0f, 0.0f, 359.0f);
    clamp_or(cfg.grad_mid, 50.0f, 0.0f, 100.0f);
    clamp_or(cfg.eraser_size, 30.0f, 1.0f, 5000.0f);
    clamp_or(cfg.eraser_opacity, 100.0f, 1.0f, 100.0f);
    clamp_or(cfg.sel_radius, 0.0f, 0.0f, 5000.0f);
    clamp_or(cfg.pen.size, 8.0f, 1.0f, 500.0f);
    cfg.sel_shape = std::min<uint8_t>(cfg.sel_shape, 2);
    cfg.sel_mode = std::min<uint8_t>(cfg.sel_mode, 2);
    if (cfg.window_size) {
        // Both sides must fit or the pair goes: 1200 by 150 is dropped whole. The loop has to stop
        // after the reset, since the array it walks no longer exists.
        for (float v : *cfg.window_size)
            if (!std::isfinite(v) || v < 200.0f || v > 10000.0f) {
                cfg.window_size.reset();
                break;
            }
    }
    for (Style* s : {&cfg.styles.arrow, &cfg.styles.rect, &cfg.styles.ellipse, &cfg.styles.line, &cfg.styles.polygon,
                     &cfg.styles.text})
        sanitize_style(*s);
}

void remember_recent_file(Config& cfg, const std::filesystem::path& path) {
    const std::string text = utf8_lossy(path.native());
    // Removing the text first makes a reopened file move instead of appearing twice: opening b
    // with a, b, c listed gives b, a, c.
    std::erase(cfg.recent, text);
    cfg.recent.insert(cfg.recent.begin(), text);
    if (cfg.recent.size() > kRecentFilesMax) cfg.recent.resize(kRecentFilesMax);
    // A bare file name has an empty folder; it is kept as an empty text, not as "no folder".
    if (path.has_filename()) cfg.last_dir = utf8_lossy(path.parent_path().native());
}

std::optional<std::filesystem::path> preferences_path() {
    constexpr const char* kName = "brushwright.config.json";
    if (const auto exe = platform::executable_path()) {
        const std::filesystem::path dir = exe->parent_path();
        if (!dir.empty() && platform::folder_is_writable(dir)) return dir / kName;
    }
    // An installed program's folder is not the user's: keep the file in the user's configuration.
    if (const auto config = platform::config_folder()) return *config / "brushwright" / kName;
    return std::nullopt;
}

Config load_preferences() { return load_preferences_from(preferences_path()); }

}  // namespace bw
