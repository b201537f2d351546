/*
 * Builds the program's state at start-up and passes the window layer's frame calls on to the frame
 * steps. `create_app` runs once: it reads the preferences, styles Dear ImGui, builds the state and
 * opens the start-up documents, then hands the state to an `AppFrames`, which owns it from then
 * on. With BRUSHWRIGHT_SELFTEST set, both the documents folder and the session path stay empty,
 * while the preferences path is still looked up.
 */
#include "app/shell/create_app.h"

#include <cstdlib>

#include "app/settings/fonts.h"
#include "app/shell/frame.h"
#include "app/documents/session_restore.h"
#include "app/widgets/ui_images.h"
#include "app/platform/system_paths.h"
#include "app/settings/preferences.h"
#include "app/settings/theme.h"
#include "imgui.h"

namespace bw {
namespace {

bool selftest() { return std::getenv("BRUSHWRIGHT_SELFTEST") != nullptr; }

}  // namespace

AppFrames::AppFrames(std::unique_ptr<AppState> app) : app_(std::move(app)) {}
void AppFrames::pre_frame(FrameContext& fx) { frame_timer_entry(*app_, fx); }
std::optional<InputEvent> AppFrames::injected_event() { return inject_queued_input(*app_); }
void AppFrames::before_ui(FrameContext& fx) { frame_before_ui(*app_, fx); }
// Both steps run inside Dear ImGui's frame; the second sees whatever the widgets changed in the
// first.
void AppFrames::ui(FrameContext& fx) {
    frame_ui(*app_, fx);
    frame_after_ui(*app_, fx);
}

std::optional<std::filesystem::path> app_documents_folder() {
    if (selftest()) return std::nullopt;
    const auto docs = platform::documents_folder();
    if (!docs) return std::nullopt;
    return *docs / "Brushwright";
}

std::optional<std::filesystem::path> app_session_path(const std::optional<std::filesystem::path>& prefs_path) {
    if (selftest() || !prefs_path) return std::nullopt;
    return prefs_path->parent_path() / "session.json";
}

std::unique_ptr<AppState> create_app_state(const Config& prefs) {
    std::unique_ptr<AppState> app = make_app_state(prefs);
    app->documents_folder = app_documents_folder();
    app->prefs_path = preferences_path();
    // Derived from the field set just above, so `prefs_path` has to be filled first.
    app->session_path = app_session_path(app->prefs_path);
    app->start_instant = std::chrono::steady_clock::now();
    return app;
}

std::unique_ptr<platform::FrameHandler> create_app(std::optional<std::filesystem::path> startup_path) {
    const std::optional<std::filesystem::path> prefs_path = preferences_path();
    const PreferencesLoad loaded = read_preferences_file(prefs_path);
    // A damaged file goes aside before the first frame writes the defaults over it.
    const std::optional<std::string> prefs_notice = keep_damaged_preferences_notice(prefs_path, loaded);
    // A reference into `loaded`, which therefore has to live until the last use of `prefs` below.
    const Config& prefs = loaded.config;
    apply_ui_theme(ImGui::GetStyle(), prefs.night_theme);
    load_interface_fonts(*ImGui::GetIO().Fonts, shrunk_text_size(kToolkitTextSize));
    // The font list writes each family in its own face through these pictures.
    register_ui_image_loader(load_font_preview_image);
    std::unique_ptr<AppState> app = create_app_state(prefs);
    open_startup_documents(*app, startup_path);
    if (prefs_notice) {
        // Said once, together with whatever the start-up documents said.
        std::string text = *prefs_notice;
        // `set_status` comes after this line, so the start-up documents' text is still there to
        // append, two spaces after the notice.
        if (!app->status_text.empty()) text += "  " + app->status_text;
        set_status(*app, std::move(text), frame_time_now(*app));
    }
    return std::make_unique<AppFrames>(std::move(app));
}

}  // namespace bw
