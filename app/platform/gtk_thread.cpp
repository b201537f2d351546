#include "app/platform/gtk_thread.h"

#include <gtk/gtk.h>

#include <clocale>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace bw::platform {
namespace {

std::once_flag g_start;
bool g_ready = false;

gboolean run_work(gpointer data) {
    auto* work = static_cast<std::function<void()>*>(data);
    (*work)();
    delete work;
    return G_SOURCE_REMOVE;
}

void start() {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::thread([&] {
        // GTK's X connection is its own; the window's stays SDL's.
        gdk_set_allowed_backends("x11");
        const bool ok = gtk_init_check(nullptr, nullptr);
        // gtk_init took the user's locale for everything; numbers in files and in the
        // interface are always written and read with a dot.
        std::setlocale(LC_NUMERIC, "C");
        {
            std::lock_guard lock(m);
            g_ready = ok;
            done = true;
        }
        cv.notify_one();
        if (ok) gtk_main();
    }).detach();
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return done; });
}

}  // namespace

bool gtk_thread_ready() {
    std::call_once(g_start, start);
    return g_ready;
}

bool run_on_gtk_thread(std::function<void()> work) {
    if (!gtk_thread_ready()) return false;
    // An idle source always runs in GTK's loop, never in the calling thread (which
    // g_main_context_invoke may do when it can take the context).
    g_idle_add_full(G_PRIORITY_DEFAULT, run_work, new std::function<void()>(std::move(work)), nullptr);
    return true;
}

}  // namespace bw::platform
