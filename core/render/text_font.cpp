#include "core/render/text_font.h"

#include <map>
#include <mutex>
#include <string>
#include <tuple>

#include "core/render/fallback_font.h"
#include "core/render/font_database.h"

namespace bw {
namespace {

using Bytes = std::vector<uint8_t>;

struct FontCache {
    std::mutex lock;
    std::map<std::tuple<std::string, bool, bool>, TextFont> fonts;
    // Parsed faces and file bytes shared by every key that lands on them.
    std::map<std::pair<std::string, uint32_t>, FontHandle> faces;
    std::map<std::string, std::shared_ptr<const Bytes>> files;
};

FontCache& cache() {
    static FontCache c;
    return c;
}

// The parsed face of a record, loading its file only when no other key has it already.
// The lock is not held while the file is read or parsed.
FontHandle load_face(const FaceRecord& face) {
    FontCache& c = cache();
    const std::string path = face.path.string();
    std::shared_ptr<const Bytes> bytes;
    {
        std::lock_guard guard(c.lock);
        if (auto it = c.faces.find({path, face.index}); it != c.faces.end()) return it->second;
        if (auto it = c.files.find(path); it != c.files.end()) bytes = it->second;
    }
    if (!bytes) {
        auto read = read_face_file(face);
        if (!read) return nullptr;
        bytes = std::make_shared<const Bytes>(std::move(*read));
    }
    FontHandle font = OutlineFont::parse(*bytes, face.index, bytes);
    if (!font) return nullptr;
    std::lock_guard guard(c.lock);
    auto [it, added] = c.faces.try_emplace({path, face.index}, font);
    c.files.try_emplace(path, bytes);
    return it->second;
}

}  // namespace

TextFont text_font(std::string_view family, bool bold, bool italic) {
    if (family.empty()) return {fallback_font(), bold, italic};
    FontCache& c = cache();
    auto key = std::make_tuple(std::string(family), bold, italic);
    {
        std::lock_guard guard(c.lock);
        if (auto it = c.fonts.find(key); it != c.fonts.end()) return it->second;
    }
    TextFont answer{fallback_font(), bold, italic};
    if (const FaceRecord* face = match_font_face(font_database(), family, bold, italic)) {
        if (FontHandle font = load_face(*face))
            answer = {std::move(font), bold && face->weight < 600, italic && face->style == FontStyle::Normal};
    }
    std::lock_guard guard(c.lock);
    c.fonts.insert_or_assign(std::move(key), answer);
    return answer;
}

}  // namespace bw
