// The program's main function: command line, preferences, language, window options and
// icon, then the window's frame loop until it closes.
#pragma once

namespace bw {

// Runs the program; the process's exit status (0 after a normal close, 1 when the window
// could not be opened, with the reason on standard error).
int app_main(int argc, char** argv);

}  // namespace bw
