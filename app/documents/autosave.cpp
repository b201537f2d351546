#include "app/documents/autosave.h"

#include <string>
#include <system_error>

#include "app/state/unsaved_work.h"
#include "core/base/utf8_lossy.h"
#include "core/formats/atomic_file.h"
#include "core/formats/file_names.h"
#include "core/formats/json.h"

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
    std::filesystem::path path = choose_autosave_copy_path(*app.documents_folder, app.doc_path, app.doc.notebook,
                                                           other_copy_paths(app));
    adopt_autosave_copy(app.autosave, std::move(path), app.doc, false);
    write_session(app);
}

std::string session_text(const AppState& app) {
    // This run's documents with a copy, then the previous run's copies still waiting.
    std::vector<SessionDoc> docs;
    std::vector<std::filesystem::path> listed;
    for (size_t i = 0; i < app.docs.size(); ++i) {
        const bool current = i == app.current_doc;
        if (!current && !app.docs[i]) continue;
        const auto copy = autosave_copy_path(current ? app.autosave : app.docs[i]->autosave);
        if (!copy) continue;
        const auto& doc_path = current ? app.doc_path : app.docs[i]->doc_path;
        docs.push_back({path_text(*copy), doc_path ? std::optional(path_text(*doc_path)) : std::nullopt});
        listed.push_back(*copy);
    }
    for (const SessionDoc& carried : app.carried_session)
        if (!is_taken_by(std::filesystem::path(carried.auto_path), listed)) docs.push_back(carried);

    JsonWriter w(true);
    w.begin_object();
    w.key("docs");
    w.begin_array();
    for (const SessionDoc& d : docs) {
        w.begin_object();
        w.key("auto");
        w.string(d.auto_path);
        w.key("original");
        if (d.original)
            w.string(*d.original);
        else
            w.null();
        w.end_object();
    }
    w.end_array();
    w.end_object();
    return w.take();
}

void write_session(const AppState& app) {
    if (!app.session_path) return;
    const std::string text = session_text(app);
    (void)write_file_atomically(*app.session_path,
                                std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace bw
