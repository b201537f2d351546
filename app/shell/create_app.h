// Building the application once the window exists: preferences, theme, interface font,
// the state record with its documents folder and session file, and the start-up documents.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "app/state/app_state.h"
#include "app/platform/window.h"

namespace bw {

// The folder of the autosave copies: "Brushwright" in the user's documents folder; none
// when the environment variable BRUSHWRIGHT_SELFTEST is set (to any value) or there is no
// home folder. Not created here.
std::optional<std::filesystem::path> app_documents_folder();

// "session.json" beside the preferences file; none under BRUSHWRIGHT_SELFTEST or without
// a preferences path.
std::optional<std::filesystem::path> app_session_path(const std::optional<std::filesystem::path>& prefs_path);

// The state at its start values with the documents folder, session path and start time;
// nothing that needs the window.
std::unique_ptr<AppState> create_app_state(const Config& prefs);

// The program's frame steps over its state, in the order the window layer calls them.
class AppFrames : public platform::FrameHandler {
public:
    explicit AppFrames(std::unique_ptr<AppState> app);
    void pre_frame(FrameContext& fx) override;
    std::optional<InputEvent> injected_event() override;
    void before_ui(FrameContext& fx) override;
    void ui(FrameContext& fx) override;

protected:
    AppState& app() { return *app_; }

private:
    std::unique_ptr<AppState> app_;
};

// The application object the window layer drives; call with Dear ImGui's context current.
std::unique_ptr<platform::FrameHandler> create_app(std::optional<std::filesystem::path> startup_path);

}  // namespace bw
