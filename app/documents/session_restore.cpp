#include "app/documents/session_restore.h"

#include <cstdint>
#include <system_error>
#include <utility>
#include <vector>

#include "app/documents/autosave.h"
#include "app/documents/document_tabs.h"
#include "app/documents/open_file.h"
#include "core/base/ascii.h"
#include "core/base/tr.h"
#include "core/formats/file_names.h"
#include "core/formats/file_lock.h"
#include "core/formats/file_read.h"
#include "core/render/layer_ops.h"

namespace bw {

bool is_regular_file_not_link(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::symlink_status(p, ec).type() == std::filesystem::file_type::regular && !ec;
}

bool session_entry_in_documents_folder(const SessionEntry& entry, const std::filesystem::path& documents_folder) {
    const std::filesystem::path copy(entry.auto_path);
    if (!copy.is_absolute() || !same_path(copy.parent_path(), documents_folder)) return false;
    const std::optional<std::string> ext = file_extension(copy);
    if (!ext || !equals_ignoring_ascii_case(*ext, "bwnb")) return false;
    return !(entry.original && same_path(std::filesystem::path(*entry.original), copy));
}

bool trusted_session_entry(const SessionEntry& entry, const std::filesystem::path& documents_folder,
                           const std::vector<std::filesystem::path>& restored) {
    if (!session_entry_in_documents_folder(entry, documents_folder)) return false;
    const std::filesystem::path copy(entry.auto_path);
    for (const auto& r : restored)
        if (same_path(r, copy)) return false;
    return is_regular_file_not_link(copy);
}

namespace {

// The entries of the previous run's session file, or none when it cannot be read.
std::vector<SessionEntry> previous_session(const AppState& app) {
    if (!app.session_path || !app.documents_folder) return {};
    Result<std::vector<uint8_t>> bytes = read_file_bytes(*app.session_path);
    if (!bytes) return {};
    Result<std::vector<SessionEntry>> entries = read_session(*bytes);
    if (!entries) return {};
    return std::move(*entries);
}

}  // namespace

void restore_session(AppState& app) {
    const std::vector<SessionEntry> entries = previous_session(app);

    std::vector<std::filesystem::path> restored;
    std::string failures;
    for (const SessionEntry& entry : entries) {
        if (!trusted_session_entry(entry, *app.documents_folder, restored)) continue;
        const std::filesystem::path copy(entry.auto_path);
        // A copy that another running copy of the program holds is its work, not ours: it
        // stays listed (the session write keeps it) and is left alone.
        LockTry claim = take_file_lock(lock_path_for(copy));
        if (claim.outcome == LockOutcome::Held) continue;
        Document fresh;
        Result<NotebookLoad> loaded = fail("");
        if (Result<std::vector<uint8_t>> content = read_file_bytes(copy))
            loaded = load_notebook_bytes(fresh, *content);
        else
            loaded = std::move(content).take_error();
        if (!loaded) {
            // The copy stays on disk and listed (the session write keeps a copy left by an
            // ended run), for a later start or by hand; the user is told.
            if (!failures.empty()) failures += "  ";
            failures += tr_fmt("A cópia de recuperação {path} não pôde ser aberta: {e}",
                               {{"path", path_text(copy)}, {"e", loaded.error()}});
            continue;  // the start document stays where it was
        }
        new_document_tab(app);
        app.doc = std::move(fresh);
        app.grid_mode = loaded->grid_mode;
        app.doc_path.reset();
        if (entry.original) app.doc_path = std::filesystem::path(*entry.original);
        set_layer_selection(app.doc, {});
        app.fit_view = true;
        app.current_tool = Tool::Move;
        // Recovered work is in no file of the user's yet: it counts as changed until saved.
        app.baseline_revision = UINT64_MAX;
        // The copy holds exactly this state: nothing is written again until it changes.
        adopt_autosave_copy(app.autosave, copy, std::move(claim.lock), app.doc, true);
        set_status(app, tr_fmt("Alterações recuperadas de {path}", {{"path", path_text(copy)}}), frame_time_now(app));
        restored.push_back(copy);
    }
    if (!failures.empty()) {
        std::string text = app.status_text.empty() ? failures : app.status_text + "  " + failures;
        set_status(app, std::move(text), frame_time_now(app));
    }
    if (!restored.empty()) write_session(app);
}

void open_startup_documents(AppState& app, const std::optional<std::filesystem::path>& startup_path) {
    if (startup_path) {
        // The previous run's copies are not opened now, but they stay listed for the next
        // start: every session write keeps them.
        open_file(app, *startup_path, false, 0.0);
        return;
    }
    restore_session(app);
}

}  // namespace bw
