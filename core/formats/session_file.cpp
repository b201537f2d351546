#include "core/formats/session_file.h"

#include <string_view>

#include "core/formats/json.h"

namespace bw {
namespace {

constexpr std::string_view kSessionKeys[] = {"docs"};
constexpr std::string_view kDocKeys[] = {"auto", "original"};

bool read_doc(JsonReader& r, SessionDoc& doc) {
    uint64_t seen = 0;
    const bool ok = read_record(r, kDocKeys, seen, [&](size_t i) {
        if (i == 0) return r.read_string(doc.auto_path);
        if (r.peek() == JsonType::Null) return r.read_null();
        doc.original.emplace();
        return r.read_string(*doc.original);
    });
    if (!ok) return false;
    if (!(seen & 1)) return r.fail("session entry without \"auto\"");
    return true;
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

}  // namespace bw
