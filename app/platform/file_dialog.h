// The system's open and save file dialogs. A dialog runs beside the window (its frames go on)
// and is modal for the program: one at a time, its answer taken by a later frame. The program
// supplies the filters, the starting folder and the proposed name; choosing a file type does
// not change the typed name, and an existing file is not confirmed here (the caller asks).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace bw::platform {

struct FileFilter {
    std::string label;                    // shown as given
    std::vector<std::string> extensions;  // without the dot, matched ignoring case; "*" is any file
};

struct FileDialogRequest {
    enum class Kind : uint8_t { Open, Save };
    Kind kind = Kind::Open;
    std::vector<FileFilter> filters;  // the first is selected
    std::optional<std::filesystem::path> folder;  // where it starts, when it exists
    std::string file_name;  // Save: the proposed name
};

struct FileDialogAnswer {
    std::optional<std::filesystem::path> path;  // nothing: cancelled
};

// Shows the dialog. False when no dialog can be shown (no display for it, or one is open).
bool start_file_dialog(const FileDialogRequest& request);

// True from a successful start until its answer has been taken.
bool file_dialog_open();

// The answer once the dialog has closed, handed out once; gives the keyboard back to the
// window. Nothing while the dialog is still open or when none was started.
std::optional<FileDialogAnswer> take_file_dialog_answer();

// The shell pattern that matches `extension` in any letter case ("png" gives "*.[pP][nN][gG]"),
// since file choosers match patterns case-sensitively; "*" stays "*".
std::string case_insensitive_glob(const std::string& extension);

}  // namespace bw::platform
