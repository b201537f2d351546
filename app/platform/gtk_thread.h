// GTK 3 on a thread of its own: the thread that initialises GTK runs its main loop, and
// everything GTK is done there, so that a file dialog never stops the window's frames.
// Work is handed over as closures; results come back however the caller arranges.
#pragma once

#include <functional>

namespace bw::platform {

// Starts the GTK thread on first use and waits until GTK is ready (the calling thread is
// held while GTK sets the process locale, then numbers are put back to the "C" form).
// False when GTK cannot start (no X display); it is not tried again.
bool gtk_thread_ready();

// Runs `work` on the GTK thread as soon as its loop is free. False when GTK is not running.
bool run_on_gtk_thread(std::function<void()> work);

}  // namespace bw::platform
