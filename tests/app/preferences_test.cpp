/*
 * Covers the preferences record from text to disk: its written form, the rules for reading it
 * back, the file loader, the setting aside of a damaged file, the recent-files list and the
 * folders taken from environment variables. The reading cases go through load_text, which parses,
 * falls back to the defaults and then sanitizes; the disk cases work in a folder that TempDir
 * makes for the running test. The language often serves as the witness: the default is "pt", so
 * "en" after a load means the file was accepted and "pt" that it was refused as a whole.
 */
#include "app/settings/preferences.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

#include "app/shell/create_app.h"

namespace bw {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line breaks as stored, so comparisons are byte for byte. A file that cannot be
// opened reads as an empty string rather than failing here.
std::string read_all(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What start-up makes of a file holding `text`.
Config load_text(std::string_view text) {
    // A refused parse drops the whole record: no value read before the bad one survives.
    Config c = parse_preferences(text).value_or(default_preferences());
    // This runs over the fallback too, so the cases that expect exact defaults also prove that
    // sanitizing leaves the defaults unchanged.
    sanitize_preferences(c);
    return c;
}

class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep test programs running at the same time, and tests
        // within one program, out of each other's folders.
        dir_ = fs::temp_directory_path() / ("bw-prefs-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left if it died before
        // TearDown; a stale file would upset the missing-file checks.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST(PreferencesFile, WrittenFormOfTheDefaults) {
    const std::string expected = read_all(fs::path(BW_FIXTURES_DIR) / "preferences" / "defaults.json");
    // A missing fixture would read as empty text, so stop here with a clear cause instead of
    // printing a long mismatch.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(serialize_preferences(default_preferences()), expected);
}

TEST(PreferencesFile, WrittenFormOfSetValues) {
    Config c = default_preferences();
    // The second name contains quotes so that the writer has something to escape.
    c.recent = {"/a/um.png", "dois \"x\".psd"};
    c.last_dir = "/a";
    c.window_size = std::array<float, 2>{1280.0f, 720.5f};
    // 0.1f is not exactly 0.1; widened to double it would print as 0.10000000149. The check below
    // wants the short form, 0.1.
    c.grad_mid = 0.1f;
    c.pen.kind = PenKind::Pencil;
    const std::string text = serialize_preferences(c);
    // The searched pieces include the comma and line break that follow, so they pin the two-space
    // indent, one array element per line and the separators. Whole floats must keep their decimal
    // point, as in 1280.0.
    EXPECT_NE(text.find("\"recent\": [\n    \"/a/um.png\",\n    \"dois \\\"x\\\".psd\"\n  ],\n"), std::string::npos);
    EXPECT_NE(text.find("\"last_dir\": \"/a\",\n"), std::string::npos);
    EXPECT_NE(text.find("\"window_size\": [\n    1280.0,\n    720.5\n  ],\n"), std::string::npos);
    EXPECT_NE(text.find("\"grad_mid\": 0.1,\n"), std::string::npos);
    EXPECT_NE(text.find("\"kind\": \"Pencil\",\n"), std::string::npos);
    EXPECT_EQ(text.back(), '}') << "no line break after the closing brace";
    // This parses without sanitizing, so equality shows that the text alone carries each value,
    // with no later repair hiding a loss. A refused parse compares unequal and fails as well.
    EXPECT_EQ(parse_preferences(text), c) << "what is written reads back the same";
}

// The table separates two outcomes. A value that fits its type but lies out of range is repaired
// alone, as quality 5 becomes 10; one that does not fit, such as 300, refuses the whole record.
// Those refusal cases also carry a valid non-default language: without it, a reader that reset
// just the bad key would give the same defaults and pass unnoticed.
TEST(PreferencesFile, ReadingRules) {
    struct Case {
        const char* name;
        const char* text;
        std::function<bool(const Config&)> check;
    };
    const Config defaults = default_preferences();
    auto is_default = [defaults](const Config& c) { return c == defaults; };
    const Case cases[] = {
        {"empty file", "", is_default},
        {"white space only", " \t\r\n ", is_default},
        {"empty object", "{}", is_default},
        {"quality raised to 10", R"({"jpeg_quality": 5})", [](const Config& c) { return c.jpeg_quality == 10; }},
        {"quality above 255 damages all", R"({"jpeg_quality": 300, "language": "en"})", is_default},
        {"quality with a decimal point damages all", R"({"jpeg_quality": 92.0, "language": "en"})", is_default},
        {"negative quality damages all", R"({"jpeg_quality": -1, "language": "en"})", is_default},
        {"unknown language", R"({"language": "fr"})", [](const Config& c) { return c.language == "pt"; }},
        {"language kept", R"({"language": "es"})", [](const Config& c) { return c.language == "es"; }},
        {"lasso for any larger shape", R"({"sel_shape": 7, "sel_mode": 200})",
         [](const Config& c) { return c.sel_shape == 2 && c.sel_mode == 2; }},
        {"pen with only a size", R"({"pen": {"size": 0}})",
         [defaults](const Config& c) {
             // Size 0 is raised to 1, and keys absent from a nested object take the default pen's
             // values instead of zeros.
             return c.pen.size == 1.0f && c.pen.kind == defaults.pen.kind && c.pen.color == defaults.pen.color &&
                    c.pen.vary;
         }},
        {"pen kind in object form", R"({"pen": {"kind": {"Marker": null}}})",
         [](const Config& c) { return c.pen.kind == PenKind::Marker; }},
        {"unknown pen kind damages all", R"({"pen": {"kind": "Brush"}, "language": "en"})", is_default},
        {"window too narrow", R"({"window_size": [150, 900]})", [](const Config& c) { return !c.window_size; }},
        {"window too wide", R"({"window_size": [20000, 800]})", [](const Config& c) { return !c.window_size; }},
        {"smallest window", R"({"window_size": [200, 200]})",
         [](const Config& c) { return c.window_size == std::array<float, 2>{200, 200}; }},
        {"largest window", R"({"window_size": [10000, 10000.0]})",
         [](const Config& c) { return c.window_size == std::array<float, 2>{10000, 10000}; }},
        {"window of three numbers damages all", R"({"window_size": [1, 2, 3], "language": "en"})", is_default},
        {"text preset without its fill colour", R"({"styles": {"text": {"bold": true}}})",
         [](const Config& c) {
             // The fallback fill depends on how much is missing. A text preset that is present but
             // lacks its fill gets this yellow; when the whole text preset is absent, the next
             // case expects the white 255, 255, 255, 220.
             return c.styles.text.fill_color == Rgba{255, 220, 0, 110} && c.styles.text.bold;
         }},
        {"styles without a text preset", R"({"styles": {"arrow": {}}})",
         [](const Config& c) { return c.styles.text.fill_color == Rgba{255, 255, 255, 220}; }},
        {"style values held to their ranges",
         R"({"styles": {"rect": {"width": 0, "bg_radius": -5, "hatch_width": 0.1, "font_size": 9999}}})",
         [](const Config& c) {
             // Three values are raised to their lower bounds, 0 to 1, -5 to -1 and 0.1 to 0.5, and
             // 9999 is lowered to 5000. The lower bound of bg_radius is itself negative, so
             // holding it at 0 would be wrong.
             const Style& s = c.styles.rect;
             return s.width == 1.0f && s.bg_radius == -1.0f && s.hatch_width == 0.5f && s.font_size == 5000.0f;
         }},
        {"numbers held to their ranges", R"({"grad_angle": 400, "grad_mid": -3, "eraser_opacity": 0, "sel_radius": 1e9})",
         [](const Config& c) {
             // The angle is clamped, not wrapped: 400 gives 359, not 40. 1e9 still fits a float
             // and is held to 5000, whereas the 1e39 of the next case exceeds the float maximum of
             // about 3.4e38 and ends at the fallback 30 instead of at a bound.
             return c.grad_angle == 359.0f && c.grad_mid == 0.0f && c.eraser_opacity == 1.0f && c.sel_radius == 5000.0f;
         }},
        {"a number too large for a float takes the fallback", R"({"eraser_size": 1e39})",
         [](const Config& c) { return c.eraser_size == 30.0f; }},
        {"unknown keys are skipped", R"({"future": {"a": [1, {"b": null}]}, "night_theme": false})",
         [](const Config& c) { return !c.night_theme; }},
        {"a key given twice damages all", R"({"language": "en", "language": "es"})", is_default},
        {"a preset key given twice damages all", R"({"styles": {"rect": {"width": 2, "width": 3}}, "language": "en"})",
         is_default},
        {"colour of three damages all", R"({"grad_c1": [1, 2, 3], "language": "en"})", is_default},
        {"colour channel above 255 damages all", R"({"grad_c1": [1, 2, 3, 256], "language": "en"})", is_default},
        {"wrong type damages all", R"({"night_theme": 1, "language": "en"})", is_default},
        {"null for a number damages all", R"({"grad_mid": null, "language": "en"})", is_default},
        {"byte-order mark damages all", "\xEF\xBB\xBF{\"language\": \"en\"}", is_default},
        {"text after the value damages all", R"({"language": "en"} x)", is_default},
        {"two values damage all", R"({"language": "en"} {})", is_default},
        {"invalid UTF-8 damages all", "{\"language\": \"en\", \"last_dir\": \"\xC3\x28\"}", is_default},
        {"record as an array", R"([["/x.png"], "/", 50])",
         [](const Config& c) {
             // An array is read by position: the first three places are recent, last_dir and
             // jpeg_quality, and places left out keep their defaults. Reordering the record's keys
             // would therefore change what such a file means.
             return c.recent == std::vector<std::string>{"/x.png"} && c.last_dir == "/" && c.jpeg_quality == 50;
         }},
        {"array with more values than keys damages all",
         "[[], null, 92, {}, {}, false, null, [0,0,0,0], [0,0,0,0], 0, 50, 30, 100, false, 0, 0, 0, \"en\", true, 1]",
         is_default},
        {"hand-edited list of 20 files is kept", R"({"recent": ["1","2","3","4","5","6","7","8","9","10","11","12","13","14","15","16","17","18","19","20"]})",
         [](const Config& c) { return c.recent.size() == 20; }},
    };
    // EXPECT lets the remaining cases run after a failure, and the case name tells which one it
    // was.
    for (const Case& c : cases) EXPECT_TRUE(c.check(load_text(c.text))) << c.name;
}

TEST(PreferencesFile, NestingLimit) {
    // Builds a valid record whose unknown key holds the given number of arrays inside each other.
    // With 127 arrays the depth is 128 including the record, and that is accepted.
    auto nested = [](int arrays) {
        return "{\"language\": \"en\", \"future\": " + std::string(arrays, '[') + std::string(arrays, ']') + "}";
    };
    // The record itself is the first level.
    EXPECT_EQ(load_text(nested(127)).language, "en");
    // One array more makes 129 levels and refuses the whole record, although the key is one the
    // reader would skip. The limit thus counts inside skipped values too.
    EXPECT_EQ(load_text(nested(128)).language, "pt");
}

TEST_F(TempDir, LoadingFromDisk) {
    const fs::path file = dir_ / "brushwright.config.json";
    EXPECT_EQ(load_preferences_from(file), default_preferences()) << "missing file";
    EXPECT_EQ(load_preferences_from(std::nullopt), default_preferences()) << "no path";

    // The unnamed stream closes at the end of the statement, so the bytes are on disk before the
    // load that follows.
    std::ofstream(file, std::ios::binary) << R"({"language": "en", "jpeg_quality": 55})";
    const Config c = load_preferences_from(file);
    EXPECT_EQ(c.language, "en");
    EXPECT_EQ(c.jpeg_quality, 55);

    // Over 1 MiB: not even read, however valid.
    std::string big = R"({"language": "en"})";
    // Trailing spaces are valid JSON, so only the size can cause the refusal. The 18 characters of
    // the record put the file 18 bytes over the limit.
    big.append(kPreferencesFileMaxBytes, ' ');
    std::ofstream(file, std::ios::binary | std::ios::trunc) << big;
    EXPECT_EQ(load_preferences_from(file).language, "pt");

    EXPECT_EQ(load_preferences_from(dir_).language, "pt") << "a folder in the file's place";
}

TEST_F(TempDir, ADamagedFileIsKeptAsideOnceBeforeTheDefaultsAreWritten) {
    const fs::path file = dir_ / "brushwright.config.json";
    Config mine = default_preferences();
    mine.language = "en";
    mine.recent = {"/a/b.png"};
    std::string damaged = serialize_preferences(mine);
    // The stray character stands before the opening quote of a key, which makes the text invalid
    // while the user's settings remain readable to a person. That is what makes the copy worth
    // keeping.
    damaged.insert(damaged.find("\"recent\""), "x");  // one stray character
    std::ofstream(file, std::ios::binary) << damaged;

    const PreferencesLoad load = read_preferences_file(file);
    EXPECT_TRUE(load.damaged);
    EXPECT_EQ(load.config, default_preferences()) << "the defaults, as before";
    // This has to come before the defaults are written to the same path, or the damaged text would
    // be overwritten before it was kept.
    const std::optional<std::string> notice = keep_damaged_preferences_notice(file, load);
    const fs::path aside = dir_ / "brushwright.config.json.damaged";
    ASSERT_TRUE(notice);
    EXPECT_EQ(*notice, "O arquivo de preferências estava danificado e foi guardado como " + aside.string() +
                           "; as preferências padrão estão em uso.");
    EXPECT_EQ(read_all(aside), damaged);
    // The first frame writes the defaults; the next start finds a sound file and says nothing.
    ASSERT_TRUE(write_preferences(file, load.config));
    // The sound file yields no damage flag, so the second call has no notice to give and leaves
    // the kept copy alone.
    const PreferencesLoad next = read_preferences_file(file);
    EXPECT_FALSE(next.damaged);
    EXPECT_FALSE(keep_damaged_preferences_notice(file, next));
    EXPECT_EQ(read_all(aside), damaged);

    // A second damaged file does not replace the first one kept.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "{\"language\": \"es\",}";
    // The trailing comma damages this file. The first kept name is taken, so this one goes to the
    // same name with -2 added.
    ASSERT_TRUE(keep_damaged_preferences_notice(file, read_preferences_file(file)));
    EXPECT_EQ(read_all(aside), damaged);
    EXPECT_EQ(read_all(dir_ / "brushwright.config.json.damaged-2"), "{\"language\": \"es\",}");

    // Nothing to keep: no file, no path, a folder in the file's place.
    EXPECT_FALSE(read_preferences_file(dir_ / "none.json").damaged);
    // Without a path there is nothing to keep, so the defaults are returned without being reported
    // as damage.
    EXPECT_FALSE(keep_damaged_preferences_notice(std::nullopt, read_preferences_file(std::nullopt)));
    EXPECT_FALSE(read_preferences_file(dir_).damaged);
}

TEST_F(TempDir, WritingReplacesTheFileWhole) {
    // The conf folder does not exist yet, so a successful write also shows that the parent folder
    // is created.
    const fs::path file = dir_ / "conf" / "brushwright.config.json";
    Config c = default_preferences();
    c.language = "es";
    ASSERT_TRUE(write_preferences(file, c));
    EXPECT_EQ(read_all(file), serialize_preferences(c));
    EXPECT_EQ(load_preferences_from(file), c);
    size_t entries = 0;
    // Adds 1 for a regular file and 0 for anything else; a leftover from the write would raise the
    // count to 2.
    for (const auto& e : fs::directory_iterator(file.parent_path())) entries += e.is_regular_file();
    EXPECT_EQ(entries, 1u) << "no temporary file left behind";

    // A folder that cannot be made: the write fails and says so.
    std::ofstream(dir_ / "plain") << "x";
    // The parent here is a regular file, so the folder cannot be made whatever rights the test
    // runs with.
    const Status s = write_preferences(dir_ / "plain" / "brushwright.config.json", c);
    EXPECT_FALSE(s);
}

TEST(RecentFiles, NewestFirstOnceAtMostTwelve) {
    Config c = default_preferences();
    // Thirteen distinct files pass through a list of twelve: f13 ends in front and f1 is dropped,
    // leaving f2 last.
    for (int i = 1; i <= 13; ++i) remember_recent_file(c, "/pasta/f" + std::to_string(i) + ".png");
    ASSERT_EQ(c.recent.size(), 12u);
    EXPECT_EQ(c.recent.front(), "/pasta/f13.png");
    EXPECT_EQ(c.recent.back(), "/pasta/f2.png") << "the oldest went";
    // A file already listed moves to the front instead of being added again, so the length stays
    // at 12 and no other entry is pushed out.
    remember_recent_file(c, "/pasta/f5.png");
    EXPECT_EQ(c.recent.size(), 12u);
    EXPECT_EQ(c.recent.front(), "/pasta/f5.png");
    EXPECT_EQ(std::count(c.recent.begin(), c.recent.end(), "/pasta/f5.png"), 1);
    EXPECT_EQ(c.last_dir, "/pasta");

    remember_recent_file(c, "solto.png");
    EXPECT_EQ(c.last_dir, "") << "a bare file name has an empty folder";
    // The byte FF cannot occur in UTF-8 and is replaced by U+FFFD, encoded as EF BF BD. The reader
    // refuses text with invalid UTF-8, so a raw byte must not enter the list.
    remember_recent_file(c, "/p\xFF/x.png");
    EXPECT_EQ(c.recent.front(), "/p\xEF\xBF\xBD/x.png");

    Config hand = default_preferences();
    // Reading keeps a hand-edited list of 20 as it is; the limit applies when the next file is
    // remembered, which cuts the 21 entries to 12.
    hand.recent.assign(20, "");
    for (int i = 0; i < 20; ++i) hand.recent[i] = std::to_string(i);
    remember_recent_file(hand, "/novo.png");
    EXPECT_EQ(hand.recent.size(), 12u);
}

TEST(AppFolders, DocumentsAndSessionFollowTheEnvironment) {
    const fs::path home = fs::temp_directory_path() / ("bw-home-" + std::to_string(::getpid()));
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("USERPROFILE", "/elsewhere", 1);
    ::setenv("XDG_CONFIG_HOME", (home / "cfg").c_str(), 1);
    ::unsetenv("BRUSHWRIGHT_SELFTEST");
    // No user-dirs.dirs exists yet, so the Documents folder under HOME is used, and HOME wins over
    // USERPROFILE although both are set.
    EXPECT_EQ(app_documents_folder(), home / "Documents" / "Brushwright");
    // The session file sits beside the preferences file, whatever the environment says; without a
    // preferences path there is no session path.
    EXPECT_EQ(app_session_path(fs::path("/opt/bw/brushwright.config.json")), fs::path("/opt/bw/session.json"));
    EXPECT_FALSE(app_session_path(std::nullopt));

    fs::create_directories(home / "cfg");
    // The entry names its folder through $HOME, so the result also shows that the variable is
    // expanded.
    std::ofstream(home / "cfg" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Documentos\"\n";
    EXPECT_EQ(app_documents_folder(), home / "Documentos" / "Brushwright");

    // The entry has to go before HOME is unset, so that the next check sees the plain fallback to
    // USERPROFILE.
    fs::remove(home / "cfg" / "user-dirs.dirs");
    ::unsetenv("HOME");
    EXPECT_EQ(app_documents_folder(), fs::path("/elsewhere/Documents/Brushwright"));

    ::setenv("BRUSHWRIGHT_SELFTEST", "", 1);
    EXPECT_FALSE(app_documents_folder()) << "set, even to nothing";
    EXPECT_FALSE(app_session_path(fs::path("/opt/bw/brushwright.config.json")));
    ::unsetenv("BRUSHWRIGHT_SELFTEST");
    fs::remove_all(home);
}

}  // namespace
}  // namespace bw
