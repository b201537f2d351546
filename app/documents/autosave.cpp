#include "app/documents/autosave.h"

#include <string>
#include <system_error>

#include "app/documents/session_restore.h"
#include "app/state/unsaved_work.h"
#include "core/base/utf8_lossy.h"
#include "core/formats/atomic_file.h"
#include "core/formats/file_lock.h"
#include "core/formats/file_names.h"
#include "core/formats/file_read.h"
#include "core/formats/session_file.h"

namespace bw {
namespace {

bool exists_on_disk(const std::filesystem::path& p) {
    std::error_code ec;
    // A link counts as something there, even when it points nowhere.
    return std::filesystem::symlink_status(p, ec).type() != std::filesystem::file_type::not_found && !ec;
}

bool is_taken_by(const std::filesystem::path& candidate, const std::vector<std::filesystem::path>& taken) {
    for (const auto& t : taken)
        if (same_path(t, candidate)) return true;
    return false;
}

bool is_taken(const std::filesystem::path& candidate, const std::vector<std::filesystem::path>& taken) {
    return exists_on_disk(candidate) || is_taken_by(candidate, taken);
}

}  // namespace

std::filesystem::path choose_autosave_copy_path(const std::filesystem::path& folder,
                                                const std::optional<std::filesystem::path>& doc_path, bool notebook,
                                                const std::vector<std::filesystem::path>& taken) {
    if (doc_path) {
        // The stem as it stands on disk; one that is not valid text gets the generic name.
        const std::string stem = doc_path->stem().native();
        if (!stem.empty() && stem != "." && stem != ".." && utf8_lossy(stem) == stem) {
            std::filesystem::path c = folder / (stem + ".bwnb");
            if (!is_taken(c, taken)) return c;
            for (int n = 2; n <= 9999; ++n) {
                c = folder / (stem + " " + std::to_string(n) + ".bwnb");
                if (!is_taken(c, taken)) return c;
            }
        }
    }
    const std::string base = notebook ? "Notebook" : "Image";
    for (uint64_t n = 1;; ++n) {
        std::filesystem::path c = folder / (base + std::to_string(n) + ".bwnb");
        if (!is_taken(c, taken)) return c;
    }
}

std::vector<std::filesystem::path> other_copy_paths(const AppState& app) {
    std::vector<std::filesystem::path> out;
    for (size_t i = 0; i < app.docs.size(); ++i) {
        if (i == app.current_doc || !app.docs[i]) continue;
        if (auto p = autosave_copy_path(app.docs[i]->autosave)) out.push_back(*p);
    }
    return out;
}

void autosave_current(AppState& app) {
    // A document whose changes the user gave up while quitting needs no copy any more.
    if (has_autosave_copy(app.autosave) || !app.documents_folder || app.changes_dismissed) return;
    if (app.doc.width == 0 || app.doc.height == 0) return;
    if (!differs_from_baseline(app)) return;
    RecoveryPath claimed =
        claim_autosave_copy_path(*app.documents_folder, app.doc_path, app.doc.notebook, other_copy_paths(app));
    adopt_autosave_copy(app.autosave, std::move(claimed.path), std::move(claimed.lock), app.doc, false);
    write_session(app);
}

RecoveryPath claim_autosave_copy_path(const std::filesystem::path& folder,
                                      const std::optional<std::filesystem::path>& doc_path, bool notebook,
                                      std::vector<std::filesystem::path> taken) {
    for (;;) {
        std::filesystem::path path = choose_autosave_copy_path(folder, doc_path, notebook, taken);
        // A name another running copy holds (its copy perhaps not written yet) is passed over.
        LockTry claim = take_file_lock(lock_path_for(path));
        if (claim.outcome != LockOutcome::Held) return RecoveryPath{std::move(path), 0, std::move(claim.lock)};
        taken.push_back(std::move(path));
    }
}

namespace {

// The session file's entries as they are on disk now; none when it cannot be read.
std::vector<SessionDoc> session_on_disk(const AppState& app) {
    if (!app.session_path) return {};
    Result<std::vector<uint8_t>> bytes = read_file_bytes(*app.session_path);
    if (!bytes) return {};
    Result<std::vector<SessionDoc>> docs = read_session(*bytes);
    if (!docs) return {};
    return std::move(*docs);
}

bool is_given_up(const std::filesystem::path& copy, const AppState& app) {
    for (const RecoveryPath& r : app.copies_to_delete)
        if (same_path(r.path, copy)) return true;
    return false;
}

// Whether an entry of the file that no document here has stands for work to keep.
bool keep_listed(const SessionDoc& entry, const AppState& app) {
    if (!app.documents_folder || !session_entry_in_documents_folder(entry, *app.documents_folder)) return false;
    const std::filesystem::path copy(entry.auto_path);
    // Given up here since the last write (some still held until their job reports).
    if (is_given_up(copy, app) || is_taken_by(copy, app.released_copies)) return false;
    // Another running copy's document, even before its copy is first written.
    if (lock_held(lock_path_for(copy))) return true;
    // Left by a run that ended: the next start offers it again.
    return is_regular_file_not_link(copy);
}

}  // namespace

std::vector<SessionDoc> session_docs(const AppState& app) {
    // The paths go in as the system's bytes: a name that is not valid text must be found again.
    std::vector<SessionDoc> docs;
    std::vector<std::filesystem::path> listed;
    for (size_t i = 0; i < app.docs.size(); ++i) {
        const bool current = i == app.current_doc;
        if (!current && !app.docs[i]) continue;
        const auto copy = autosave_copy_path(current ? app.autosave : app.docs[i]->autosave);
        if (!copy) continue;
        const auto& doc_path = current ? app.doc_path : app.docs[i]->doc_path;
        docs.push_back({copy->native(), doc_path ? std::optional(doc_path->native()) : std::nullopt});
        listed.push_back(*copy);
    }
    for (SessionDoc& other : session_on_disk(app)) {
        const std::filesystem::path copy(other.auto_path);
        if (is_taken_by(copy, listed) || !keep_listed(other, app)) continue;
        listed.push_back(copy);
        docs.push_back(std::move(other));
    }
    return docs;
}

std::string session_text(const AppState& app) { return session_json(session_docs(app)); }

void write_session(AppState& app) {
    bool written = !app.session_path;
    if (app.session_path) {
        // Every running copy of the program reads, merges and writes the file under this lock,
        // so that none drops what another has just listed. A holder that does not let go
        // within a second (stopped, say) is not waited for longer.
        LockTry session_lock;
        for (int attempt = 0; attempt < 200; ++attempt) {
            session_lock = take_file_lock(lock_path_for(*app.session_path));
            if (session_lock.outcome != LockOutcome::Held) break;
        }
        const std::string text = session_text(app);
        written = static_cast<bool>(write_file_atomically(
            *app.session_path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size())));
    }
    if (!written) return;  // still listed: the copies stay until a write succeeds
    app.released_copies.clear();
    for (const RecoveryPath& r : app.copies_to_delete) {
        std::error_code ec;
        std::filesystem::remove(r.path, ec);  // already gone: nothing to report
    }
    app.copies_to_delete.clear();  // and their locks go
}

}  // namespace bw
