#include "app/shell/app_main.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "app/shell/create_app.h"
#include "app/shell/icon.h"
#include "app/settings/localisation.h"
#include "app/platform/process.h"
#include "app/settings/preferences.h"

namespace bw {

int app_main(int argc, char** argv) {
    platform::ignore_file_size_signal();

    // The first argument is a file to open; the others are ignored and none is an option.
    // The path stays in the file system's bytes, valid UTF-8 or not.
    std::optional<std::filesystem::path> startup_path;
    if (argc > 1 && argv[1] && argv[1][0]) startup_path = std::filesystem::path(argv[1]);

    const Config prefs = load_preferences();
    install_localisation(language_from_code(prefs.language));

    platform::WindowOptions options;
    options.title = "Brushwright";
    if (prefs.window_size) {
        options.width = static_cast<int>(std::lround((*prefs.window_size)[0]));
        options.height = static_cast<int>(std::lround((*prefs.window_size)[1]));
    }
    options.icon = decode_window_icon();
    options.accept_drops = true;

    const Status s = platform::run_window(options, [&] { return create_app(std::move(startup_path)); });
    if (!s) {
        std::fprintf(stderr, "Brushwright: %s\n", s.error().c_str());
        return 1;
    }
    return 0;
}

}  // namespace bw
