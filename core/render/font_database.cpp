/*
 * Builds the list of installed font faces by walking folders with FreeType, and answers family
 * queries from that list without touching the fonts again. Control runs from font_database(),
 * which fixes the folders under a mutex, down through load_folder and load_font_file to
 * face_record, which copies names, weight, width and style out of each face. The font bytes are
 * read from disk only once a face has been chosen. Loading order matters, because ties in matching
 * go to the earlier face. A custom folder list has to be set before the first call that needs the
 * database.
 */
#include "core/render/font_database.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>
#include <tuple>

#include "core/base/utf8.h"

namespace bw {
namespace fs = std::filesystem;

namespace {

// Indexed by the byte minus 0x80, since bytes below 0x80 are ASCII and bypass the table: byte 0x8E
// reads entry 14, 0x00E9.
constexpr uint16_t kMacRoman[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1,
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF,
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA,
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

// Name records in UTF-16BE: the Unicode platform and the Windows platform's Unicode encodings.
bool is_unicode_name(const FT_SfntName& n) {
    // Any encoding id counts here; on the Microsoft platform the id has to be checked, because
    // other encodings there are not UTF-16.
    if (n.platform_id == TT_PLATFORM_APPLE_UNICODE) return true;
    return n.platform_id == TT_PLATFORM_MICROSOFT &&
           (n.encoding_id == TT_MS_ID_SYMBOL_CS || n.encoding_id == TT_MS_ID_UNICODE_CS ||
            n.encoding_id == TT_MS_ID_UCS_4);
}

bool is_mac_roman_name(const FT_SfntName& n) {
    return n.platform_id == TT_PLATFORM_MACINTOSH && n.encoding_id == TT_MAC_ID_ROMAN;
}

bool is_english_us(const FT_SfntName& n) {
    // Language ids are numbered separately for each platform, so the id means US English only
    // together with the Microsoft platform.
    return n.platform_id == TT_PLATFORM_MICROSOFT && n.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES;
}

// Gives the name as UTF-8. Callers pass only Unicode or Mac Roman records, as anything that is not
// Unicode is read as Mac Roman.
std::string decode_name(const FT_SfntName& n) {
    std::string out;
    if (is_unicode_name(n)) {
        // The bound i + 1 drops an odd last byte instead of reading past the string, which
        // FreeType does not terminate with a zero.
        for (FT_UInt i = 0; i + 1 < n.string_len; i += 2) {
            char32_t c = static_cast<char32_t>(n.string[i] << 8 | n.string[i + 1]);
            // A high surrogate joins the following low one: D83D DE00 gives 0x10000 + (0x3D << 10)
            // + 0x200 = 0x1F600. Without two more bytes, or with no low surrogate in them, the
            // unit is passed on alone.
            if (c >= 0xD800 && c <= 0xDBFF && i + 3 < n.string_len) {
                const char32_t lo = static_cast<char32_t>(n.string[i + 2] << 8 | n.string[i + 3]);
                if (lo >= 0xDC00 && lo <= 0xDFFF) {
                    c = 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00);
                    // Together with the loop's own step this skips all four bytes of the pair.
                    i += 2;
                }
            }
            append_utf8(out, c);
        }
    } else {
        for (FT_UInt i = 0; i < n.string_len; ++i) {
            const unsigned char b = n.string[i];
            append_utf8(out, b < 0x80 ? b : kMacRoman[b - 0x80]);
        }
    }
    return out;
}

// The names of one name id: every Unicode record in table order with the US English one
// first; when there is no US English record, the first Mac Roman record joins them.
std::vector<std::string> names_with_id(FT_Face face, FT_UShort name_id) {
    std::vector<std::string> names;
    // A position, not a pointer, because later push_back calls may move the strings.
    std::optional<size_t> english;
    std::optional<std::string> mac;
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName n;
        if (FT_Get_Sfnt_Name(face, i, &n) != 0 || n.name_id != name_id) continue;
        if (is_unicode_name(n)) {
            std::string s = decode_name(n);
            if (s.empty()) continue;
            // Taken before the push, so the size is the index the name is about to get. Only the
            // first US English record counts.
            if (is_english_us(n) && !english) english = names.size();
            names.push_back(std::move(s));
        } else if (is_mac_roman_name(n) && !mac) {
            std::string s = decode_name(n);
            if (!s.empty()) mac = std::move(s);
        }
    }
    if (english) {
        // Moves the English name to the front and keeps the order of the rest: with English at 2,
        // [A, B, E, C] becomes [E, A, B, C].
        std::rotate(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(*english),
                    names.begin() + static_cast<std::ptrdiff_t>(*english) + 1);
    } else if (mac) {
        // The Mac name goes in front, so it can become the face's primary family name.
        names.insert(names.begin(), std::move(*mac));
    }
    return names;
}

// Typographic family names first (they group weights and widths into one family), then
// the legacy family names, so that either spelling finds the face.
std::vector<std::string> face_families(FT_Face face) {
    std::vector<std::string> out;
    const auto add = [&](std::vector<std::string> names) {
        for (auto& n : names)
            if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(std::move(n));
    };
    if (FT_IS_SFNT(face)) {
        add(names_with_id(face, TT_NAME_ID_TYPOGRAPHIC_FAMILY));
        add(names_with_id(face, TT_NAME_ID_FONT_FAMILY));
    }
    // Covers formats without a name table, such as Type 1, and fonts whose records gave no usable
    // name. FreeType may leave family_name null.
    if (out.empty() && face->family_name && *face->family_name) out.emplace_back(face->family_name);
    return out;
}

FaceRecord face_record(FT_Face face, const fs::path& path, uint32_t index) {
    FaceRecord r;
    r.families = face_families(face);
    r.index = index;
    r.path = path;
    // The table belongs to the face and must not be used after FT_Done_Face. FreeType marks a
    // missing OS/2 table with version 0xFFFF.
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF) {
        // Zero is treated as unset and becomes the normal value, 400 here and 5 for the width
        // below; larger values are capped.
        r.weight = os2->usWeightClass == 0 ? 400 : std::min<uint16_t>(os2->usWeightClass, 1000);
        r.stretch = os2->usWidthClass == 0 ? 5 : std::min<uint16_t>(os2->usWidthClass, 9);
        // Bit 9 (oblique) is tested before bit 0 (italic), so a face with both set is recorded as
        // Oblique.
        if (os2->fsSelection & (1u << 9))
            r.style = FontStyle::Oblique;
        else if (os2->fsSelection & 1u)
            r.style = FontStyle::Italic;
    } else {
        // Without an OS/2 table only FreeType's two style flags are left, and the width stays at
        // its default of 5.
        r.weight = (face->style_flags & FT_STYLE_FLAG_BOLD) ? 700 : 400;
        if (face->style_flags & FT_STYLE_FLAG_ITALIC) r.style = FontStyle::Italic;
    }
    return r;
}

bool has_font_extension(const fs::path& p) {
    std::string ext = p.extension().string();
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // non-ASCII bytes of a file name can be.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    static const char* const kKnown[] = {".ttf", ".ttc", ".otf", ".otc", ".pfb", ".pfa", ".woff", ".woff2"};
    return std::any_of(std::begin(kKnown), std::end(kKnown), [&](const char* k) { return ext == k; });
}

void load_font_file(FT_Library lib, const fs::path& path, FontDatabase& db) {
    FT_Face face = nullptr;
    // Face 0 is opened first because only an open face tells how many the file holds. The loop
    // then uses it directly and opens the others by index.
    if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) return;
    const FT_Long count = face->num_faces;
    for (FT_Long i = 0; i < count; ++i) {
        if (i > 0) {
            face = nullptr;
            // One unreadable face in a collection is skipped and the rest still load.
            if (FT_New_Face(lib, path.c_str(), i, &face) != 0) continue;
        }
        // Bitmap-only faces have no outlines to draw text boxes with.
        if (FT_IS_SCALABLE(face)) {
            FaceRecord r = face_record(face, path, static_cast<uint32_t>(i));
            if (!r.families.empty()) db.faces.push_back(std::move(r));
        }
        // The record must be complete by now: it holds copies and no pointers into the face.
        FT_Done_Face(face);
    }
}

void load_folder(FT_Library lib, const fs::path& dir, std::set<fs::path>& visited, FontDatabase& db) {
    std::error_code ec;
    const fs::path canon = fs::canonical(dir, ec);
    // Keyed by the canonical path, so links that loop back end the recursion here. A missing
    // folder fails in canonical and is left out too.
    if (ec || !visited.insert(canon).second) return;
    // Sorted, so that "loaded first" does not depend on the file system's listing order.
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(canon, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
         it.increment(ec))
        entries.push_back(it->path());
    std::sort(entries.begin(), entries.end());
    // Folders and files share one sorted sequence, so a subfolder "a" is loaded completely before
    // a file "b.ttf" beside it.
    for (const fs::path& p : entries) {
        if (fs::is_directory(p, ec))
            load_folder(lib, p, visited, db);
        else if (fs::is_regular_file(p, ec) && has_font_extension(p))
            load_font_file(lib, p, db);
    }
}

// CSS Fonts Level 3 weight order: the rank of `w` for the desired weight `d` (lower wins).
std::pair<int, int> weight_rank(int d, int w) {
    // For 400, a 500 face ranks {0, 100}, a 300 face {1, 100} and a 700 face {2, 200}, so they are
    // preferred in that order.
    if (d >= 400 && d <= 500) {
        if (w >= d && w <= 500) return {0, w - d};
        if (w < d) return {1, d - w};
        return {2, w - 500};
    }
    if (d < 400) return w <= d ? std::pair{0, d - w} : std::pair{1, w - d};
    // The side counts before the distance: for 700, a 900 face at {0, 200} beats a 600 face at {1,
    // 100}.
    return w >= d ? std::pair{0, w - d} : std::pair{1, d - w};
}

// Stretch order for a normal (or narrower) request: narrower widths first, nearest first.
std::pair<int, int> stretch_rank(int d, int s) {
    // For width 5, a face of width 3 gets {0, 2} and wins over one of width 6 with {1, 1}.
    if (s <= d) return {0, d - s};
    return {1, s - d};
}

int style_rank(bool italic, FontStyle s) {
    // Oblique is second choice for both requests, nearer to either than the opposite style.
    if (italic) return s == FontStyle::Italic ? 0 : (s == FontStyle::Oblique ? 1 : 2);
    return s == FontStyle::Normal ? 0 : (s == FontStyle::Oblique ? 1 : 2);
}

// A folder's path in one spelling: no "." or ".." parts and no trailing separator.
fs::path normal_folder(const fs::path& p) {
    // Purely textual, so links are not resolved and the folder need not exist. A trailing
    // separator leaves an empty file name: "/a/./b/" becomes "/a/b/" and then "/a/b", while "/"
    // stays.
    fs::path n = p.lexically_normal();
    if (!n.has_filename() && n != n.root_path()) n = n.parent_path();
    return n;
}

}  // namespace

std::vector<fs::path> font_folders(const std::vector<fs::path>& fontconfig_dirs, std::string_view xdg_data_home,
                                   std::string_view home) {
    std::vector<fs::path> user;
    // Without a home even a valid XDG_DATA_HOME is not used.
    if (!home.empty()) {
        // A relative XDG_DATA_HOME is invalid and ignored, as the base directory rules say.
        const fs::path data = (!xdg_data_home.empty() && xdg_data_home.front() == '/')
                                  ? fs::path(xdg_data_home)
                                  : fs::path(home) / ".local/share";
        user.push_back(normal_folder(data / "fonts"));
        user.push_back(normal_folder(fs::path(home) / ".fonts"));
    }
    std::vector<fs::path> out;
    const auto add = [&](const fs::path& p) {
        const fs::path n = normal_folder(p);
        if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
    };
    for (const fs::path& d : fontconfig_dirs) {
        const fs::path n = normal_folder(d);
        // User folders that fontconfig lists as well are held back here, so they still come after
        // the system's and lose ties to them.
        if (std::find(user.begin(), user.end(), n) == user.end()) add(n);
    }
    // Also reached when fontconfig names nothing but the user's own folders.
    if (out.empty()) {
        add("/usr/share/fonts");
        add("/usr/local/share/fonts");
    }
    for (const fs::path& u : user) add(u);
    return out;
}

std::vector<fs::path> system_font_folders() {
    std::vector<fs::path> configured;
    // Reads the configuration only; fontconfig's own scan of the fonts is not needed.
    if (FcConfig* config = FcInitLoadConfig()) {
        if (FcStrList* dirs = FcConfigGetFontDirs(config)) {
            while (FcChar8* d = FcStrListNext(dirs)) configured.emplace_back(reinterpret_cast<const char*>(d));
            // The strings were copied into paths above, so the list can be released.
            FcStrListDone(dirs);
        }
        FcConfigDestroy(config);
    }
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // getenv gives null for an unset variable, and a string_view must not be built from null.
    return font_folders(configured, xdg ? xdg : "", home ? home : "");
}

FontDatabase load_font_folders(const std::vector<fs::path>& folders) {
    FontDatabase db;
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return db;
    // Shared by all the folders, so one nested in another is loaded once, at the place where it is
    // met first.
    std::set<fs::path> visited;
    for (const fs::path& f : folders) load_folder(lib, f, visited, db);
    FT_Done_FreeType(lib);
    return db;
}

// The result points into db.faces, so it is valid only while the database lives and its list is
// unchanged.
const FaceRecord* match_font_face(const FontDatabase& db, std::string_view family, bool bold, bool italic) {
    std::vector<const FaceRecord*> cands;
    for (const FaceRecord& f : db.faces)
        if (std::find(f.families.begin(), f.families.end(), family) != f.families.end()) cands.push_back(&f);
    if (cands.empty()) return nullptr;
    // Narrow the candidates step by step; within a step the earliest loaded face stays first.
    const auto keep_best = [&](auto rank) {
        // The best rank comes from one of the candidates, which therefore survives the erase: the
        // list never becomes empty.
        const auto best = rank(**std::min_element(cands.begin(), cands.end(), [&](const FaceRecord* a, const FaceRecord* b) {
            return rank(*a) < rank(*b);
        }));
        std::erase_if(cands, [&](const FaceRecord* f) { return rank(*f) != best; });
    };
    keep_best([](const FaceRecord& f) { return stretch_rank(5, f.stretch); });
    // Style is settled before weight: a bold italic request takes a 400 italic face over a 700
    // upright one.
    keep_best([&](const FaceRecord& f) { return style_rank(italic, f.style); });
    keep_best([&](const FaceRecord& f) { return weight_rank(bold ? 700 : 400, f.weight); });
    return cands.front();
}

std::vector<std::string> family_names(const FontDatabase& db) {
    std::vector<std::string> names;
    for (const FaceRecord& f : db.faces)
        if (!f.families.empty() && !f.families.front().starts_with('.')) names.push_back(f.families.front());
    // std::string compares as unsigned bytes: upper case before lower case, a prefix first.
    std::stable_sort(names.begin(), names.end());
    // unique removes only neighbouring duplicates, so it depends on the sort above.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

namespace {

// All fields are guarded by the lock. Once built is true, built_from is final and folders is no
// longer read.
struct DatabaseState {
    std::mutex lock;
    std::optional<std::vector<fs::path>> folders;  // set by set_font_folders
    bool built = false;
    std::vector<fs::path> built_from;
};

DatabaseState& database_state() {
    static DatabaseState state;
    return state;
}

}  // namespace

bool set_font_folders(std::vector<fs::path> folders) {
    DatabaseState& st = database_state();
    std::lock_guard guard(st.lock);
    // The comparison is exact, including order and spelling of the paths. Before the build, a
    // later call simply replaces an earlier list.
    if (st.built) return st.built_from == folders;
    st.folders = std::move(folders);
    return true;
}

const FontDatabase& font_database() {
    // Initialisation of a local static runs once; other threads calling meanwhile wait for it to
    // finish.
    static const FontDatabase db = [] {
        DatabaseState& st = database_state();
        std::vector<fs::path> folders;
        {
            // The lock covers only the choice of folders, not the slow scan, so set_font_folders
            // can answer while fonts are still loading.
            std::lock_guard guard(st.lock);
            folders = st.folders ? *st.folders : system_font_folders();
            st.built = true;
            st.built_from = folders;
        }
        return load_font_folders(folders);
    }();
    return db;
}

std::optional<std::vector<uint8_t>> read_face_file(const FaceRecord& face) {
    std::ifstream in(face.path, std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg returns -1 when the seek failed. An empty file passes and gives an empty vector.
    if (size < 0) return std::nullopt;
    in.seekg(0, std::ios::beg);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
    return bytes;
}

std::optional<FontFaceData> find_font_face(std::string_view family, bool bold, bool italic) {
    const FaceRecord* face = match_font_face(font_database(), family, bold, italic);
    if (!face) return std::nullopt;
    auto bytes = read_face_file(*face);
    if (!bytes) return std::nullopt;
    // The flags describe the face found, not the request: a bold request met by a 400 face returns
    // is_bold false.
    return FontFaceData{std::move(*bytes), face->index, face->weight >= 600, face->style != FontStyle::Normal};
}

const std::vector<std::string>& font_family_names() {
    // The first call may trigger the font scan, which also fixes the folder list.
    static const std::vector<std::string> names = family_names(font_database());
    return names;
}

}  // namespace bw
