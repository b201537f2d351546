// The system fonts: every face found in the font folders, the face query that picks the
// best face of a family for a bold/italic request (CSS font matching: stretch, then style,
// then weight), and the sorted family names for the font picker. Built once per run, on
// first use; fonts installed later are seen at the next start.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bw {

enum class FontStyle : uint8_t { Normal, Italic, Oblique };

struct FaceRecord {
    std::vector<std::string> families;  // the first is the face's primary family name
    uint16_t weight = 400;              // 100..900
    FontStyle style = FontStyle::Normal;
    uint16_t stretch = 5;               // 1 (ultra-condensed) .. 9 (ultra-expanded), 5 normal
    uint32_t index = 0;                 // face index inside its file (collections hold several)
    std::filesystem::path path;
};

struct FontDatabase {
    std::vector<FaceRecord> faces;  // in loading order
};

// The answer of the face query: a private copy of the whole file.
struct FontFaceData {
    std::vector<uint8_t> data;
    uint32_t index = 0;
    bool is_bold = false;    // weight 600 or more
    bool is_italic = false;  // italic or oblique
};

// Folders to read, in order, each at most once: the system folders fontconfig is set up
// with (or /usr/share/fonts and /usr/local/share/fonts when it gives none), then the user's
// $XDG_DATA_HOME/fonts (~/.local/share/fonts) and ~/.fonts. Empty `home` skips the user's.
std::vector<std::filesystem::path> font_folders(const std::vector<std::filesystem::path>& fontconfig_dirs,
                                                std::string_view xdg_data_home, std::string_view home);
// The same for this machine and the environment the program runs in.
std::vector<std::filesystem::path> system_font_folders();

// Reads every scalable face in the folders and their subfolders, each folder visited once
// (links included); unreadable folders and files that are not fonts add nothing.
FontDatabase load_font_folders(const std::vector<std::filesystem::path>& folders);

// The best face of `family` (exact, case-sensitive, any of a face's family names) for the
// request; nothing when the family has no face.
const FaceRecord* match_font_face(const FontDatabase& db, std::string_view family, bool bold, bool italic);

// Primary family names, those beginning with "." left out, sorted byte-wise, without duplicates.
std::vector<std::string> family_names(const FontDatabase& db);

// Makes the process-wide database read `folders` instead of the system's. Only before the
// database is first built; false afterwards unless `folders` is what it was built from.
bool set_font_folders(std::vector<std::filesystem::path> folders);

// The process-wide database, built on the first call.
const FontDatabase& font_database();

// The best face of `family` with a copy of its file's bytes; nothing when no face of that
// family exists or its file cannot be read.
std::optional<FontFaceData> find_font_face(std::string_view family, bool bold, bool italic);

// Reads a face's whole file; nothing when it cannot be read.
std::optional<std::vector<uint8_t>> read_face_file(const FaceRecord& face);

// The process-wide family list for the font picker, built on the first call.
const std::vector<std::string>& font_family_names();

}  // namespace bw
