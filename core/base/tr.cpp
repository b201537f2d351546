/*
 * Looks interface texts up in one process-wide table and fills in named placeholders. A key
 * without an entry stands for itself, so lookups work on an empty table too.
 */
#include "core/base/tr.h"

namespace bw {
namespace {

// The transparent hash and equal_to<> let find take a string_view without building a std::string.
struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

std::unordered_map<std::string, std::string, Hash, std::equal_to<>>& table() {
    static std::unordered_map<std::string, std::string, Hash, std::equal_to<>> t;
    return t;
}

}  // namespace

// Clearing the table invalidates views that tr returned from it earlier.
void set_translation_table(std::unordered_map<std::string, std::string> t) {
    auto& dst = table();
    dst.clear();
    for (auto& [k, v] : t) dst.emplace(k, std::move(v));
}

std::string_view tr(std::string_view pt) {
    const auto& t = table();
    if (t.empty()) return pt;
    auto it = t.find(pt);
    if (it == t.end()) return pt;
    return it->second;
}

std::string tr_fmt(std::string_view pt, const std::vector<std::pair<std::string_view, std::string>>& args) {
    std::string out(tr(pt));
    // An inserted value is not searched again for its own name, but later pairs do search it:
    // "{a}" with a = "{b}", then b = "x", ends as "x".
    for (const auto& [name, value] : args) {
        const std::string key = "{" + std::string(name) + "}";
        std::string next;
        next.reserve(out.size());
        size_t pos = 0;
        while (true) {
            size_t hit = out.find(key, pos);
            if (hit == std::string::npos) break;
            next.append(out, pos, hit - pos);
            next.append(value);
            pos = hit + key.size();
        }
        next.append(out, pos, std::string::npos);
        out = std::move(next);
    }
    return out;
}

}  // namespace bw
