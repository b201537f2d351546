/*
 * Builds the paragraphs of both help windows. The about path picks the embedded RTF bytes of a
 * language, parses them and only then replaces the version placeholder, so the replacement works
 * on finished runs and not on RTF. The what's-new path needs no parsing: it assembles one-run
 * paragraphs straight from the release table.
 */
#include "app/help/help_texts.h"

#include <algorithm>
#include <string>

#include "app/settings/app_version.h"
#include "app/help/help_rtf.h"
#include "app/help/release_notes.h"

// The bound is left open, so sizeof cannot give the length; each array has its byte count in a
// symbol of its own.
extern "C" const unsigned char bw_about_pt[];
extern "C" const unsigned long long bw_about_pt_size;
extern "C" const unsigned char bw_about_en[];
extern "C" const unsigned long long bw_about_en_size;
extern "C" const unsigned char bw_about_es[];
extern "C" const unsigned long long bw_about_es_size;

namespace bw {
namespace {

constexpr std::string_view kVersionPlaceholder = ": x.x.x";
constexpr size_t kWhatsNewReleases = 10;

std::string_view bytes(const unsigned char* data, unsigned long long size) {
    return {reinterpret_cast<const char*>(data), static_cast<size_t>(size)};
}

std::string_view note_text(const ReleaseNote& n, Language lang) {
    switch (lang) {
        case Language::English: return n.en;
        case Language::Spanish: return n.es;
        case Language::Portuguese: break;
    }
    // Portuguese leaves the switch to land here, as would a value outside the enumerators.
    return n.pt;
}

RichParagraph one_run(std::string text, bool bold = false) {
    return {RichRun{std::move(text), std::nullopt, bold, false}};
}

}  // namespace

std::string_view about_document(Language lang) {
    switch (lang) {
        case Language::English: return bytes(bw_about_en, bw_about_en_size);
        case Language::Spanish: return bytes(bw_about_es, bw_about_es_size);
        case Language::Portuguese: break;
    }
    return bytes(bw_about_pt, bw_about_pt_size);
}

void fill_in_version(std::vector<RichParagraph>& paragraphs, std::string_view version) {
    const std::string filled = ": " + std::string(version);
    for (RichParagraph& p : paragraphs)
        for (RichRun& r : p) {
            // The search looks inside one run at a time, so a placeholder split by a change of
            // style is not found.
            size_t at = r.text.find(kVersionPlaceholder);
            if (at == std::string::npos) continue;
            // The search resumes behind the inserted version: with "1.2", "Version: x.x.x" matches
            // at 7 and the next search starts at 12.
            for (; at != std::string::npos; at = r.text.find(kVersionPlaceholder, at + filled.size()))
                r.text.replace(at, kVersionPlaceholder.size(), filled);
            return;
        }
}

std::vector<RichParagraph> about_paragraphs(Language lang) {
    std::vector<RichParagraph> p = parse_help_rtf(about_document(lang));
    fill_in_version(p, app_version);
    return p;
}

std::vector<RichParagraph> whats_new_paragraphs(Language lang) {
    std::vector<RichParagraph> out;
    out.push_back(one_run("Brushwright " + std::string(app_version)));
    const auto releases = release_notes();
    // Clamped because first() requires a count no larger than the span.
    for (const Release& r : releases.first(std::min(kWhatsNewReleases, releases.size()))) {
        out.emplace_back();
        out.push_back(one_run(std::string(r.version), true));
        for (const ReleaseNote& n : r.notes) out.push_back(one_run("\u2022  " + std::string(note_text(n, lang))));
    }
    return out;
}

}  // namespace bw
