#include "app/settings/fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "imgui.h"
#include "imgui_freetype.h"

extern "C" const unsigned char bw_fallback_font[];
extern "C" const unsigned long long bw_fallback_font_size;

namespace bw {
namespace {

// Latin-1 and the punctuation and signs the texts use: – — • … € − (the built-in face has them).
constexpr ImWchar kTextRanges[] = {
    0x0020, 0x00FF, 0x2013, 0x2014, 0x2022, 0x2022, 0x2026, 0x2026, 0x20AC, 0x20AC, 0x2212, 0x2212, 0,
};
constexpr ImWchar kArrowRanges[] = {0x2190, 0x21FF, 0};
constexpr ImWchar kDigitRanges[] = {'0', '9', 0};

// The help windows' headings are drawn this much larger than the interface text.
constexpr float kHeadingScale = 1.45f;

// Position of a styled face in the atlas: the interface font is 0, the seven others follow.
int styled_index(bool heading, bool bold, bool italic) { return (heading ? 4 : 0) + (bold ? 2 : 0) + (italic ? 1 : 0); }

void add_styled_fonts(ImFontAtlas& atlas, float size) {
    for (int k = 1; k < 8; ++k) {
        const bool heading = k & 4, bold = k & 2, italic = k & 1;
        ImFontConfig cfg;
        cfg.FontDataOwnedByAtlas = false;
        cfg.OversampleH = cfg.OversampleV = 1;
        cfg.FontBuilderFlags = (bold ? ImGuiFreeTypeBuilderFlags_Bold : 0) | (italic ? ImGuiFreeTypeBuilderFlags_Oblique : 0);
        atlas.AddFontFromMemoryTTF(const_cast<unsigned char*>(bw_fallback_font),
                                   static_cast<int>(bw_fallback_font_size),
                                   heading ? std::round(size * kHeadingScale) : size, &cfg, kTextRanges);
    }
}

// A system sans-serif face that has the arrows, or an empty path.
std::string arrow_face_path() {
    if (!FcInit()) return {};
    std::string path;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    FcCharSet* cs = FcCharSetCreate();
    FcCharSetAddChar(cs, 0x2190);
    FcCharSetAddChar(cs, 0x2192);
    FcPatternAddCharSet(pat, FC_CHARSET, cs);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    if (FcPattern* match = FcFontMatch(nullptr, pat, &result)) {
        FcChar8* file = nullptr;
        FcCharSet* have = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetCharSet(match, FC_CHARSET, 0, &have) == FcResultMatch && FcCharSetHasChar(have, 0x2192))
            path = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcCharSetDestroy(cs);
    FcPatternDestroy(pat);
    return path;
}

// Adds the arrows of a system face to the font added last.
void merge_arrow_face(ImFontAtlas& atlas, float size) {
    const std::string arrows = arrow_face_path();
    if (arrows.empty()) return;
    std::ifstream in(arrows, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) return;
    if (bytes.empty() || bytes.size() > (64u << 20)) return;
    // The atlas frees merged data it owns with ImGui's allocator.
    void* data = IM_ALLOC(bytes.size());
    std::memcpy(data, bytes.data(), bytes.size());
    ImFontConfig merge;
    merge.MergeMode = true;
    merge.OversampleH = merge.OversampleV = 1;
    atlas.AddFontFromMemoryTTF(data, static_cast<int>(bytes.size()), size, &merge, kArrowRanges);
}

}  // namespace

float shrunk_text_size(float size) { return size > 10.0f ? std::max(size - 2.0f, 10.0f) : size; }

void load_interface_fonts(ImFontAtlas& atlas, float size) {
    atlas.Clear();
    atlas.FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
    ImFontConfig cfg;
    cfg.FontDataOwnedByAtlas = false;  // the face lives in the executable
    cfg.OversampleH = cfg.OversampleV = 1;
    // ImGui takes a non-const pointer but does not write to data it does not own.
    atlas.AddFontFromMemoryTTF(const_cast<unsigned char*>(bw_fallback_font), static_cast<int>(bw_fallback_font_size),
                               size, &cfg, kTextRanges);
    merge_arrow_face(atlas, size);
    add_styled_fonts(atlas, size);
    // The capture countdown's digits, drawn up to 170 pixels high and strong: the text face
    // scaled that far comes out blurred.
    ImFontConfig digits;
    digits.FontDataOwnedByAtlas = false;
    digits.OversampleH = digits.OversampleV = 1;
    digits.FontBuilderFlags = ImGuiFreeTypeBuilderFlags_Bold;
    atlas.AddFontFromMemoryTTF(const_cast<unsigned char*>(bw_fallback_font), static_cast<int>(bw_fallback_font_size),
                               kCountdownDigitSize, &digits, kDigitRanges);
}

ImFont* styled_font(const ImFontAtlas& atlas, bool heading, bool bold, bool italic) {
    const int i = styled_index(heading, bold, italic);
    return i < atlas.Fonts.Size ? atlas.Fonts[i] : nullptr;
}

ImFont* countdown_digit_font(const ImFontAtlas& atlas) {
    for (ImFont* f : atlas.Fonts)
        if (f->FontSize == kCountdownDigitSize) return f;
    return nullptr;
}

}  // namespace bw
