/*
 * Converts the list of open documents to and from JSON. Reading goes from read_session through
 * read_docs to read_doc, which accepts an entry as an object or as an array and lets decoded byte
 * forms replace the text paths. Writing takes the opposite way: write_path emits the readable text
 * at once and sets aside an escaped copy for paths that the text cannot reproduce.
 */
#include "core/formats/session_file.h"

#include <optional>
#include <string_view>
#include <utility>

#include "core/base/utf8_lossy.h"
#include "core/formats/json.h"

namespace bw {
namespace {

// The position of a key in these lists is the index passed to the read_record callback and the
// number of its bit in seen, so reordering them means changing read_doc as well.
constexpr std::string_view kSessionKeys[] = {"docs"};
// The byte forms come only in the object form, after the texts they stand for.
constexpr std::string_view kDocKeys[] = {"auto", "original", "auto_bytes", "original_bytes"};

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// "%XX" back to the byte; nothing when an escape is cut short or not hexadecimal.
std::optional<std::string> unescape_bytes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must exist: in "%4" the index i + 2 is 2, equal to the size, and the text is
        // refused.
        if (i + 2 >= text.size()) return std::nullopt;
        const int hi = hex_digit(text[i + 1]), lo = hex_digit(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // "%E9" gives 14 * 16 + 9 = 233, the single byte E9.
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

bool read_doc(JsonReader& r, SessionDoc& doc) {
    // Peeked before read_record consumes the value, because the form decides below how many values
    // are allowed.
    const bool array_form = r.peek() == JsonType::Array;
    uint64_t seen = 0;
    std::string auto_bytes, original_bytes;
    const bool ok = read_record(r, kDocKeys, seen, [&](size_t i) {
        if (i == 0) return r.read_string(doc.auto_path);
        if (i == 2) return r.read_string(auto_bytes);
        if (i == 3) return r.read_string(original_bytes);
        // A null original leaves the optional empty, which means that the document has no file of
        // its own.
        if (r.peek() == JsonType::Null) return r.read_null();
        doc.original.emplace();
        return r.read_string(*doc.original);
    });
    if (!ok) return false;
    // The mask 3 covers bits 0 and 1, "auto" and "original". An array entry with a third value
    // sets bit 2 and fails here.
    if (array_form && (seen & ~uint64_t{3})) return r.fail("record has too many values");
    if (!(seen & 1)) return r.fail("session entry without \"auto\"");
    // A byte form that cannot be decoded leaves the text, as a file without it would.
    if (seen & 4)
        if (std::optional<std::string> bytes = unescape_bytes(auto_bytes)) doc.auto_path = std::move(*bytes);
    // Bytes for an original are used only if its text was present too; with "original" null they
    // are ignored.
    if ((seen & 8) && doc.original)
        if (std::optional<std::string> bytes = unescape_bytes(original_bytes)) doc.original = std::move(*bytes);
    return true;
}

// Every byte outside printable ASCII, and '%' itself, as "%XX".
std::string escape_bytes(std::string_view bytes) {
    // Escaping '%' itself keeps the form reversible: a name "100%" becomes "100%25" and decodes to
    // the same bytes.
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F && b != '%') {
            out += c;
        } else {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
    }
    return out;
}

// The path as text; a name that is not valid UTF-8 also gets its exact bytes under `bytes_key`.
void write_path(JsonWriter& w, std::string_view key, std::string_view bytes_key, const std::string& path,
                std::vector<std::pair<std::string_view, std::string>>& byte_forms) {
    const std::string text = utf8_lossy(path);
    w.key(key);
    w.string(text);
    // Text that differs from the path has lost bytes in the conversion. A path with the lone byte
    // E9 is such a case and gets "%E9" in its byte form; a valid UTF-8 path gets no extra key.
    if (text != path) byte_forms.emplace_back(bytes_key, escape_bytes(path));
}

bool read_docs(JsonReader& r, std::vector<SessionDoc>& out) {
    if (!r.enter_array()) return false;
    while (r.next_item()) {
        out.emplace_back();
        if (!read_doc(r, out.back())) return false;
    }
    return r.ok();
}

}  // namespace

Result<std::vector<SessionDoc>> read_session(std::span<const uint8_t> bytes) {
    JsonReader r(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    std::vector<SessionDoc> docs;
    uint64_t seen = 0;
    const bool ok = read_record(r, kSessionKeys, seen, [&](size_t) { return read_docs(r, docs); });
    if (!ok || !r.finish()) return fail(r.error());
    return docs;
}

std::string session_json(const std::vector<SessionDoc>& docs) {
    JsonWriter w(true);
    w.begin_object();
    w.key("docs");
    w.begin_array();
    for (const SessionDoc& d : docs) {
        std::vector<std::pair<std::string_view, std::string>> byte_forms;
        w.begin_object();
        write_path(w, "auto", "auto_bytes", d.auto_path, byte_forms);
        if (d.original) {
            write_path(w, "original", "original_bytes", *d.original, byte_forms);
        } else {
            w.key("original");
            w.null();
        }
        // Written only after both text paths, to keep the key order of kDocKeys.
        for (const auto& [key, value] : byte_forms) {
            w.key(key);
            w.string(value);
        }
        w.end_object();
    }
    w.end_array();
    w.end_object();
    return w.take();
}

}  // namespace bw
