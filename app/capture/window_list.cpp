/*
 * Builds the list of capturable applications from the desktop session's windows. A worker opens
 * the session, reads its windows, filters and merges them by trimmed name, sorts the entries and
 * sends the list or a failure text through the channel. The wake-up follows the send, so the
 * interface finds the message waiting.
 */
#include "app/capture/window_list.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>

#include "app/platform/desktop.h"
#include "core/base/ascii.h"
#include "core/base/utf8.h"

namespace bw {

namespace {

// A string of whitespace alone comes back empty, which the filter treats as having no name.
std::string trim(const std::string& s) {
    const char* ws = " \t\r\n\v\f";
    const size_t b = s.find_first_not_of(ws);
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

bool is_own_name(const std::string& name) { return equals_ignoring_ascii_case(name, "brushwright"); }

}  // namespace

std::string utf8_lower(const std::string& s) {
    // The C.UTF-8 character tables carry Unicode's case mapping whatever the user's locale.
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        // next_code_point moves `i` on, which is why the loop has no step of its own.
        char32_t c = next_code_point(s, i);
        if (c < 0x80) {
            if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
        } else if (utf8) {
            c = static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), utf8));
        }
        append_utf8(out, c);
    }
    return out;
}

std::vector<AppEntry> filter_capture_windows(const std::vector<platform::TopWindow>& windows, uint32_t own_pid) {
    std::vector<AppEntry> entries;
    for (const auto& w : windows) {
        // A window without a process id passes here and can still be dropped by its name below.
        if (w.pid && *w.pid == own_pid) continue;
        if (w.minimised) continue;
        if (!w.app_name || trim(*w.app_name).empty()) continue;
        if (is_own_name(*w.app_name)) continue;
        if (!w.frame || w.frame->width < kMinCaptureWindowSide || w.frame->height < kMinCaptureWindowSide) continue;
        const std::string key = trim(*w.app_name);
        const std::string title = w.title.value_or("");
        // The match is exact after trimming: "Foo " joins "Foo", while "foo" gets an entry of its
        // own.
        auto it = std::find_if(entries.begin(), entries.end(), [&](const AppEntry& e) { return e.name == key; });
        if (it == entries.end()) {
            entries.push_back({key, title, w.id, w.frame->width, w.frame->height});
        } else if (uint64_t{it->width} * it->height < uint64_t{w.frame->width} * w.frame->height) {
            it->id = w.id;
            it->title = title;
            it->width = w.frame->width;
            it->height = w.frame->height;
        }
    }
    if (entries.size() > 1) {
        std::vector<std::pair<std::string, AppEntry>> keyed;
        keyed.reserve(entries.size());
        // The lowered key is made once per entry, not per comparison. It is complete before the
        // entry's contents are moved, since std::move itself only casts and the move happens
        // inside emplace_back.
        for (auto& e : entries) keyed.emplace_back(utf8_lower(e.name), std::move(e));
        // Stable, so that names differing only in case keep the order in which they were found.
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        entries.clear();
        for (auto& k : keyed) entries.push_back(std::move(k.second));
    }
    return entries;
}

AppListResult list_capture_apps(platform::DesktopSession& session, uint32_t own_pid) {
    auto windows = session.windows();
    if (!windows) return fail(capture_denied_detail(windows.error()));
    return filter_capture_windows(*windows, own_pid);
}

void list_capture_windows(Sender<AppListResult> sender, const CaptureDeps& deps) {
    auto session = deps.open_session();
    if (!session) {
        sender.send(fail(capture_denied_detail(session.error())));
    } else {
        sender.send(list_capture_apps(**session, platform::own_process_id()));
    }
    if (deps.wake) deps.wake();
}

}  // namespace bw
