// The contents of the help windows: the about documents with their version, the release
// notes and the what's-new text, the shortcuts table.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/settings/app_version.h"
#include "app/dialogs/shortcuts_window.h"
#include "app/help/help_rtf.h"
#include "app/help/help_texts.h"
#include "app/help/release_notes.h"

namespace bw {
namespace {

std::string paragraph_text(const RichParagraph& p) {
    // Joins the runs and drops bold, italic and links, so a line can be compared however it is
    // split into runs.
    std::string s;
    for (const RichRun& r : p) s += r.text;
    return s;
}

size_t count_in(const std::string& s, std::string_view what) {
    size_t n = 0;
    // The search resumes one character after the start of a match, so overlapping matches count
    // separately: "aa" is found twice in "aaa".
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
}

TEST(AboutDocuments, EachLanguageHasItsOwnDocumentWithTheVersionFilledIn) {
    struct Case {
        Language lang;
        const char* first_line;
    };
    const Case cases[] = {
        {Language::Portuguese, "Brushwright \u2014 Vers\u00e3o: 0.1226.67"},
        {Language::English, "Brushwright \u2014 Version: 0.1226.67"},
        {Language::Spanish, "Brushwright \u2014 Versi\u00f3n: 0.1226.67"},
    };
    for (const Case& c : cases) {
        const std::vector<RichParagraph> raw = parse_help_rtf(about_document(c.lang));
        // The stored document must contain the placeholder exactly once in this form, because
        // filling in the version stops at the first run that has it.
        EXPECT_EQ(count_in(rich_plain_text(raw), ": x.x.x"), 1u);
        const std::vector<RichParagraph> p = about_paragraphs(c.lang);
        ASSERT_FALSE(p.empty());
        EXPECT_EQ(paragraph_text(p[0]), c.first_line);
        const std::string text = rich_plain_text(p);
        // Searched without the colon this time, so a placeholder left over in any other form is
        // caught as well.
        EXPECT_EQ(count_in(text, "x.x.x"), 0u);
        std::vector<std::string> links;
        size_t bullets = 0;
        for (const RichParagraph& para : p) {
            for (const RichRun& r : para)
                if (r.link) links.push_back(*r.link);
            // A bullet item is recognised by the bullet and two spaces that the reader puts at the
            // start of a list paragraph.
            if (!para.empty() && para[0].text.starts_with("\u2022  ")) ++bullets;
        }
        // Compared in document order and with repeats, so each link must be a single run: a target
        // split over two runs would be listed twice.
        EXPECT_EQ(links, (std::vector<std::string>{"https://www.gnu.org/licenses/gpl-3.0.html",
                                                   "https://www.gnu.org/philosophy/free-sw.html"}));
        EXPECT_EQ(bullets, 5u);
    }
}

TEST(AboutDocuments, VersionGoesOnlyIntoTheFirstRunThatAsksForIt) {
    std::vector<RichParagraph> p{
        {RichRun{"no placeholder"}},
        {RichRun{"a: x.x.x and b: x.x.x"}, RichRun{"c: x.x.x", std::nullopt, true}},
        {RichRun{"d: x.x.x"}},
    };
    // Replacement works on one whole run: both places in the second paragraph's first run change,
    // while the next run of that paragraph and the later paragraph keep theirs.
    fill_in_version(p, "1.2");
    EXPECT_EQ(p[0][0].text, "no placeholder");
    EXPECT_EQ(p[1][0].text, "a: 1.2 and b: 1.2");
    EXPECT_EQ(p[1][1].text, "c: x.x.x");
    EXPECT_EQ(p[2][0].text, "d: x.x.x");
}

TEST(ReleaseNotes, TableShape) {
    const auto releases = release_notes();
    ASSERT_EQ(releases.size(), 34u);
    size_t notes = 0;
    for (const Release& r : releases) {
        EXPECT_FALSE(r.notes.empty()) << r.version;
        for (const ReleaseNote& n : r.notes) EXPECT_TRUE(!n.pt.empty() && !n.en.empty() && !n.es.empty()) << r.version;
        notes += r.notes.size();
    }
    EXPECT_EQ(notes, 69u);
    // Notes in each of the ten newest releases. They add up to 23, the number the what's-new test
    // counts on, so a new release changes both.
    const size_t first_counts[] = {6, 4, 2, 4, 1, 1, 1, 2, 1, 1};
    for (size_t i = 0; i < 10; ++i) {
        // Newest first without gaps: index 0 is 67 and index 9 is 58.
        EXPECT_EQ(releases[i].version, "0.1226." + std::to_string(67 - i));
        EXPECT_EQ(releases[i].notes.size(), first_counts[i]) << releases[i].version;
    }
    // One entry may cover a range of versions, so an index cannot be turned into a version number
    // all the way down the table.
    EXPECT_EQ(releases[29].version, "0.1226.32 \u2013 0.1226.38");
    EXPECT_EQ(releases.back().version, "0.1226.1");
}

TEST(WhatsNew, TenLatestReleasesInTheLanguage) {
    const std::vector<RichParagraph> p = whats_new_paragraphs(Language::English);
    // One title, then a blank paragraph and a heading for each of ten releases, then their 23
    // notes: 44 in all.
    ASSERT_EQ(p.size(), 1u + 10 * 2 + 23);
    EXPECT_EQ(p[0], (RichParagraph{RichRun{"Brushwright 0.1226.67"}}));
    std::vector<std::string> headings;
    for (const RichParagraph& para : p)
        if (para.size() == 1 && para[0].bold) headings.push_back(para[0].text);
    ASSERT_EQ(headings.size(), 10u);
    EXPECT_EQ(headings.front(), "0.1226.67");
    EXPECT_EQ(headings.back(), "0.1226.58");
    // Index 3 is the first note, after the title, the blank paragraph and the first heading.
    EXPECT_EQ(p[3], (RichParagraph{RichRun{"\u2022  " + std::string(release_notes()[0].notes[0].en)}}));
    const std::string text = rich_plain_text(p);
    EXPECT_TRUE(text.starts_with("Brushwright 0.1226.67\n\n0.1226.67\n\u2022  ")) << text.substr(0, 60);
    EXPECT_FALSE(text.ends_with("\n"));
    EXPECT_EQ(paragraph_text(whats_new_paragraphs(Language::Spanish)[3]),
              "\u2022  " + std::string(release_notes()[0].notes[0].es));
}

TEST(Shortcuts, TableRows) {
    const auto rows = shortcut_rows();
    ASSERT_EQ(rows.size(), 38u);
    EXPECT_EQ(rows[0].keys, "Ctrl+O");
    EXPECT_EQ(rows[11].keys, "Ctrl+Y  ou  Ctrl+Shift+Z");
    EXPECT_EQ(rows[28].keys, "S  ou  A");
    EXPECT_EQ(rows.back().keys, "Esc");
    EXPECT_EQ(shortcut_action_text(rows[0]), "Abrir");
    EXPECT_EQ(shortcut_action_text(rows[32]), "Linha");
    size_t tools = 0;
    for (const ShortcutRow& r : rows) {
        // A row without a tool holds an empty optional, which is unequal to any tool and so
        // passes.
        EXPECT_NE(r.tool, Tool::Eyedropper);
        // Inequality of two truth values is an exclusive or: a row has either a tool or an action
        // text of its own, never both and never neither.
        EXPECT_NE(r.tool.has_value(), !r.action.empty()) << r.keys;
        tools += r.tool.has_value();
    }
    // Of the 38 rows 11 name a tool, which leaves 27 with their own text.
    EXPECT_EQ(tools, 11u);
}

}  // namespace
}  // namespace bw
