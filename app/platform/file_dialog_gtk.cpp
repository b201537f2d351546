// The program's headers come first: X11's headers define macros (None, Status) that clash
// with the program's names.
#include "app/platform/file_dialog.h"
#include "app/platform/gtk_thread.h"
#include "app/platform/window.h"

#include <mutex>

#include <SDL.h>
#include <SDL_syswm.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace bw::platform {
namespace {

std::mutex g_mutex;
bool g_open = false;                            // guarded by g_mutex
std::optional<FileDialogAnswer> g_answer;       // guarded by g_mutex

// GTK's own words for its buttons, in the language of the desktop.
std::string gtk_word(const char* msgid) { return g_dgettext("gtk30", msgid); }

std::string without_mnemonic(std::string s) {
    std::string out;
    for (char c : s)
        if (c != '_') out += c;
    return out;
}

void finish(GtkWidget* dialog, std::optional<std::filesystem::path> path) {
    gtk_widget_destroy(dialog);
    {
        std::lock_guard lock(g_mutex);
        g_answer = FileDialogAnswer{std::move(path)};
    }
    wake_ui();
}

void on_response(GtkDialog* dialog, gint response, gpointer) {
    std::optional<std::filesystem::path> path;
    // Escape, the close button and Cancel all answer something other than ACCEPT.
    if (response == GTK_RESPONSE_ACCEPT) {
        if (gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))) {
            path = std::filesystem::path(name);
            g_free(name);
        }
    }
    finish(GTK_WIDGET(dialog), std::move(path));
}

void show(const FileDialogRequest& request, unsigned long parent_xid) {
    const bool save = request.kind == FileDialogRequest::Kind::Save;
    const std::string accept = gtk_word(save ? "_Save" : "_Open");
    const std::string cancel = gtk_word("_Cancel");
    GtkWidget* dialog = gtk_file_chooser_dialog_new(
        without_mnemonic(accept).c_str(), nullptr, save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN,
        cancel.c_str(), GTK_RESPONSE_CANCEL, accept.c_str(), GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    // The program asks before replacing a file: GTK's own question drew as a black box.
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, FALSE);
    gtk_file_chooser_set_local_only(chooser, TRUE);

    for (const FileFilter& f : request.filters) {
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, f.label.c_str());
        for (const std::string& ext : f.extensions) gtk_file_filter_add_pattern(filter, case_insensitive_glob(ext).c_str());
        gtk_file_chooser_add_filter(chooser, filter);  // the chooser takes the reference
    }
    // Without a folder of its own the chooser would start in its "Recent" view, where typed
    // paths complete against no list; the home folder is the usual start instead.
    std::error_code ec;
    if (request.folder && std::filesystem::is_directory(*request.folder, ec))
        gtk_file_chooser_set_current_folder(chooser, request.folder->c_str());
    else if (const char* home = g_get_home_dir())
        gtk_file_chooser_set_current_folder(chooser, home);
    if (save) gtk_file_chooser_set_current_name(chooser, request.file_name.c_str());

    g_signal_connect(dialog, "response", G_CALLBACK(on_response), nullptr);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_window_set_default_size(GTK_WINDOW(dialog), 860, 560);
    gtk_widget_realize(dialog);
    if (parent_xid != 0) {
        GdkDisplay* display = gtk_widget_get_display(dialog);
        if (GDK_IS_X11_DISPLAY(display)) {
            if (GdkWindow* parent = gdk_x11_window_foreign_new_for_display(display, parent_xid)) {
                gdk_window_set_transient_for(gtk_widget_get_window(dialog), parent);
                g_object_unref(parent);
            }
        }
    }
    gtk_window_present(GTK_WINDOW(dialog));
}

// The X window of the program's window, for the dialog to stay above it.
unsigned long main_window_xid() {
    SDL_Window* win = SDL_GL_GetCurrentWindow();
    if (!win) return 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(win, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
    return static_cast<unsigned long>(info.info.x11.window);
}

}  // namespace

bool start_file_dialog(const FileDialogRequest& request) {
    {
        std::lock_guard lock(g_mutex);
        if (g_open) return false;
    }
    if (!gtk_thread_ready()) return false;
    const unsigned long parent = main_window_xid();
    {
        std::lock_guard lock(g_mutex);
        g_open = true;
        g_answer.reset();
    }
    if (!run_on_gtk_thread([request, parent] { show(request, parent); })) {
        std::lock_guard lock(g_mutex);
        g_open = false;
        return false;
    }
    return true;
}

bool file_dialog_open() {
    std::lock_guard lock(g_mutex);
    return g_open;
}

std::optional<FileDialogAnswer> take_file_dialog_answer() {
    std::optional<FileDialogAnswer> answer;
    {
        std::lock_guard lock(g_mutex);
        if (!g_open || !g_answer) return std::nullopt;
        answer = std::move(g_answer);
        g_answer.reset();
        g_open = false;
    }
    // Without a window manager nobody gives the keyboard back to the window.
    if (SDL_Window* win = SDL_GL_GetCurrentWindow()) {
        SDL_RaiseWindow(win);
        SDL_SetWindowInputFocus(win);
    }
    return answer;
}

}  // namespace bw::platform
