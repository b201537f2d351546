/*
 * Follows fonts from the list of folders, through scanning and matching, to the bytes of one face.
 * Most tests load their own database from the fixture folder and inspect its records directly. The
 * query test instead uses the process-wide database, which is built once, so its folders have to
 * be set before the first query. The last test pins the built-in fallback font, which needs no
 * folder.
 */
#include "core/render/font_database.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/render/fallback_font.h"
#include "render/font_fixtures.h"

namespace bw {
namespace {

namespace fs = std::filesystem;

TEST(FontFolders, SystemFoldersFirstThenTheUsersEachOnce) {
    struct Case {
        std::vector<fs::path> fontconfig;
        std::string xdg, home;
        std::vector<fs::path> want;
    };
    // Trailing slashes are dropped before comparing, so /usr/share/fonts/ and /usr/share/fonts
    // count once. An empty fontconfig list falls back to the two system folders, and an empty home
    // adds no user folder even when the XDG path is valid.
    const Case cases[] = {
        // fontconfig also lists the user folders: they move behind the system ones.
        {{"/h/.local/share/fonts", "/usr/local/share/fonts", "/usr/share/fonts/", "/h/.fonts", "/usr/share/fonts"},
         "",
         "/h",
         {"/usr/local/share/fonts", "/usr/share/fonts", "/h/.local/share/fonts", "/h/.fonts"}},
        {{}, "/x", "/h", {"/usr/share/fonts", "/usr/local/share/fonts", "/x/fonts", "/h/.fonts"}},
        // A relative XDG_DATA_HOME is not valid and leaves the default.
        {{"/opt/fonts"}, "rel", "/h/", {"/opt/fonts", "/h/.local/share/fonts", "/h/.fonts"}},
        {{"/opt/fonts"}, "/x", "", {"/opt/fonts"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(font_folders(c.fontconfig, c.xdg, c.home), c.want) << c.xdg << " " << c.home;
    }
}

class FontDatabaseTest : public testing::Test {
protected:
    void SetUp() override { db_ = load_font_folders({fixture_font_folder()}); }
    // Compares the first family name only, so a legacy name such as Fixture Sans Light finds
    // nothing here. The pointer leads into db_.faces and holds only while that list is unchanged.
    const FaceRecord* face_of(std::string_view family) const {
        for (const FaceRecord& f : db_.faces)
            if (f.families.front() == family) return &f;
        return nullptr;
    }
    FontDatabase db_;
};

TEST_F(FontDatabaseTest, ReadsEveryFaceOnceThroughLinksAndSubfolders) {
    // 11 single-face files and a two-face collection; the broken file adds nothing.
    EXPECT_EQ(db_.faces.size(), 13u);
    const fs::path tmp = fs::path(testing::TempDir()) / "bw_font_links";
    // Links left by an interrupted run would make the creation below throw. remove_all deletes a
    // symlink itself and not its target, so the fixture folder survives this call and the one at
    // the end.
    fs::remove_all(tmp);
    fs::create_directories(tmp / "sub");
    fs::create_directory_symlink(fixture_font_folder(), tmp / "again");
    // This link points back to its own ancestor: a scan that did not recognise visited folders
    // would go round in it.
    fs::create_directory_symlink(tmp, tmp / "sub" / "loop");
    // The same fonts are reached directly, through a link and as a nested folder, yet each face
    // must be recorded once.
    const FontDatabase twice = load_font_folders({fixture_font_folder(), tmp, fixture_font_folder() / "sans"});
    EXPECT_EQ(twice.faces.size(), db_.faces.size());
    fs::remove_all(tmp);

    size_t sans = 0;
    for (const FaceRecord& f : db_.faces) sans += f.families.front() == "Fixture Sans";
    EXPECT_EQ(sans, 4u) << "regular, bold, light (typographic family) and the italic in the subfolder";
}

TEST_F(FontDatabaseTest, FaceRecordsCarryNamesWeightStyleAndIndex) {
    const FaceRecord* light = nullptr;
    for (const FaceRecord& f : db_.faces)
        if (f.weight == 300) light = &f;
    ASSERT_NE(light, nullptr);
    // The typographic family comes first and is the one listed; the legacy name stays as a second
    // name to match by.
    EXPECT_EQ(light->families, (std::vector<std::string>{"Fixture Sans", "Fixture Sans Light"}));
    const FaceRecord* slanted = face_of("Fixture Slanted");
    ASSERT_NE(slanted, nullptr);
    EXPECT_EQ(slanted->style, FontStyle::Oblique);
    // 5 is the normal width in the OpenType width classes, which run from 1 to 9.
    EXPECT_EQ(slanted->stretch, 5);
    std::vector<uint32_t> duo;
    // Index and weight are packed into one number: face 0 at 400 gives 400, face 1 at 700 gives
    // 1700. Comparing the vector also fixes the order of the faces within the collection.
    for (const FaceRecord& f : db_.faces)
        if (f.families.front() == "Fixture Duo") duo.push_back(f.index * 1000 + f.weight);
    EXPECT_EQ(duo, (std::vector<uint32_t>{400, 1700}));
}

TEST_F(FontDatabaseTest, MatchesStretchThenStyleThenWeight) {
    struct Case {
        const char* family;
        bool bold, italic;
        const char* file;  // nullptr: no face
        uint32_t index;
    };
    // A known family always yields a face in these rows, even when the style or weight asked for
    // does not exist; only an unknown name gives null. The index matters for the collection, where
    // two faces share one file.
    const Case cases[] = {
        {"Fixture Sans", false, false, "FixtureSans-Regular.ttf", 0},  // 400 over the light 300
        {"Fixture Sans", true, false, "FixtureSans-Bold.ttf", 0},
        {"Fixture Sans", false, true, "FixtureSans-Italic.ttf", 0},
        {"Fixture Sans", true, true, "FixtureSans-Italic.ttf", 0},  // style outranks weight
        {"Fixture Sans Light", false, false, "FixtureSans-Light.ttf", 0},  // its legacy family name
        {"Fixture Heavy", false, false, "FixtureHeavy.ttf", 0},  // exists only in bold
        {"Fixture Slanted", false, true, "FixtureSlanted.otf", 0},
        {"Fixture Slanted", false, false, "FixtureSlanted.otf", 0},
        {"Fixture Duo", true, false, "FixtureDuo.ttc", 1},
        {"Fixture Duo", false, false, "FixtureDuo.ttc", 0},
        {"fixture sans", false, false, nullptr, 0},  // names are case-sensitive
        {".Fixture Hidden", false, false, "hidden.ttf", 0},  // hidden from the list, not from matching
        {"Missing", true, true, nullptr, 0},
    };
    for (const Case& c : cases) {
        const FaceRecord* f = match_font_face(db_, c.family, c.bold, c.italic);
        SCOPED_TRACE(std::string(c.family) + (c.bold ? " bold" : "") + (c.italic ? " italic" : ""));
        if (!c.file) {
            EXPECT_EQ(f, nullptr);
            continue;
        }
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->path.filename(), c.file);
        EXPECT_EQ(f->index, c.index);
    }
}

TEST_F(FontDatabaseTest, FamilyListIsSortedByteWiseWithoutHiddenOrRepeatedNames) {
    // Byte order puts capitals before small letters, so Zeta comes before alpha. The hidden family
    // and the legacy name Fixture Sans Light are both absent, though both can still be matched.
    EXPECT_EQ(family_names(db_), (std::vector<std::string>{"Fixture Duo", "Fixture Heavy", "Fixture Medium",
                                                           "Fixture Sans", "Fixture Semi", "Fixture Slanted",
                                                           "Zeta Fixture", "alpha fixture"}));
}

TEST_F(FontDatabaseTest, UnreadableFaceFileGivesNothing) {
    const fs::path tmp = fs::path(testing::TempDir()) / "bw_font_gone";
    fs::remove_all(tmp);
    fs::create_directories(tmp);
    fs::copy_file(fixture_font_folder() / "zeta.ttf", tmp / "zeta.ttf");
    const FontDatabase db = load_font_folders({tmp});
    ASSERT_EQ(db.faces.size(), 1u);
    // Reading once while the file exists shows that the failure below comes from its removal. The
    // record holds a path and the bytes are read on demand, so a font deleted after the scan must
    // give an empty result.
    EXPECT_TRUE(read_face_file(db.faces[0]).has_value());
    fs::remove_all(tmp);
    EXPECT_FALSE(read_face_file(db.faces[0]).has_value());
}

TEST(FontQuery, ProcessWideDatabaseAnswersWithBytesAndFlags) {
    use_fixture_fonts();
    struct Case {
        const char* family;
        bool bold, italic;
        const char* file;
        bool is_bold, is_italic;
    };
    // The flags describe the face that was found, not the request: Fixture Heavy asked for as
    // regular still reports bold, and Fixture Sans asked for as bold italic reports italic only.
    const Case cases[] = {
        {"Fixture Heavy", false, false, "FixtureHeavy.ttf", true, false},
        {"Fixture Semi", false, false, "FixtureSemi.ttf", true, false},  // 600 counts as bold
        {"Fixture Medium", true, false, "FixtureMedium.ttf", false, false},  // 500 does not
        {"Fixture Slanted", false, true, "FixtureSlanted.otf", false, true},
        {"Fixture Sans", true, true, "sans/italic/FixtureSans-Italic.ttf", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        const auto face = find_font_face(c.family, c.bold, c.italic);
        ASSERT_TRUE(face.has_value());
        std::ifstream in(fixture_font_folder() / c.file, std::ios::binary);
        // The whole file is compared, so a query has to return its bytes unaltered.
        const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(face->data, file);
        EXPECT_EQ(face->is_bold, c.is_bold);
        EXPECT_EQ(face->is_italic, c.is_italic);
    }
    EXPECT_FALSE(find_font_face("Missing", false, false).has_value());
    EXPECT_EQ(font_family_names().size(), 8u);
    // By now the queries above have built the database, so new folders are refused.
    EXPECT_FALSE(set_font_folders({"/elsewhere"})) << "the database is built once";
}

TEST(FallbackFont, IsTheBuiltInFaceWithItsHeaderMetrics) {
    EXPECT_EQ(fallback_font_bytes().size(), 415552u);
    const FontHandle f = fallback_font();
    ASSERT_TRUE(f);
    EXPECT_EQ(f.get(), fallback_font().get()) << "one shared font";
    EXPECT_EQ(f->units_per_em(), 1000);
    EXPECT_EQ(f->ascent(), 932);
    EXPECT_EQ(f->descent(), -189);
    // These metrics are in font units of 1/1000 em: at 20 pixels per em the advance of 641 below
    // is 12.82 pixels, and the kerning of −50 draws V one pixel closer to A.
    EXPECT_EQ(f->line_gap(), 28);
    EXPECT_EQ(f->glyph_count(), 1264u);
    const uint16_t a = f->glyph_index(U'A'), v = f->glyph_index(U'V');
    EXPECT_EQ(a, 36);
    EXPECT_EQ(f->advance(a), 641);
    EXPECT_EQ(f->kerning(a, v), -50);
    EXPECT_EQ(f->kerning(f->glyph_index(U'l'), f->glyph_index(U'l')), 0);
    // An unmapped character gives glyph 0, the missing-glyph slot, and no error.
    EXPECT_EQ(f->glyph_index(U'\U0010FFFD'), 0);
    // A space is a real glyph without contours, so an empty outline is a normal result that
    // callers have to accept.
    EXPECT_TRUE(f->outline(f->glyph_index(U' ')).empty());
    const GlyphOutline& o = f->outline(a);
    ASSERT_FALSE(o.empty());
    EXPECT_GT(o.x_max, o.x_min);
    EXPECT_EQ(o.y_min, 0);
}

}  // namespace
}  // namespace bw
