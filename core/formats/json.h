// The program's one JSON module, used by the notebook file, the preferences and the session
// file: a generic value tree, a pull reader over UTF-8 text (integers told apart from other
// numbers, depth limit, non-recursive skipping) and a writer of the compact and pretty forms.
// What each file's records hold, and which keys may repeat, is left to their readers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace bw {

enum class JsonType : uint8_t { Null, Bool, Number, String, Array, Object };

// One JSON value of any kind. Numbers remember whether the text wrote them as integers
// (no fraction, no exponent) and, if so, their exact value; objects keep their members in
// text order, a key given twice included, so that each reader applies its own rule.
class JsonValue {
public:
    using Array = std::vector<JsonValue>;
    using Member = std::pair<std::string, JsonValue>;
    using Object = std::vector<Member>;

    JsonValue() = default;  // null
    JsonValue(bool b) : v_(b) {}
    JsonValue(std::string s) : v_(std::move(s)) {}
    JsonValue(const char* s) : v_(std::string(s)) {}
    JsonValue(Array a) : v_(std::move(a)) {}
    JsonValue(Object o) : v_(std::move(o)) {}
    static JsonValue integer(int64_t v);
    static JsonValue unsigned_integer(uint64_t v);
    // A number written with a fraction or exponent; `f` is its exact 32-bit narrowing.
    static JsonValue real(double d, float f);
    static JsonValue real(double d) { return real(d, static_cast<float>(d)); }

    JsonType type() const;
    bool is_null() const { return v_.index() == 0; }
    bool is_number() const { return type() == JsonType::Number; }
    // True for a number written without fraction or exponent (whatever its size).
    bool is_integer() const;

    std::optional<bool> boolean() const;
    // The integer when this is one and it fits the type; nothing otherwise (1.0 included).
    std::optional<int64_t> to_i64() const;
    std::optional<uint64_t> to_u64() const;
    std::optional<uint32_t> to_u32() const;
    // Any number narrowed to 32 bits with one rounding (too large: ±infinity); nothing otherwise.
    std::optional<float> to_f32() const;
    std::optional<double> to_f64() const;
    const std::string* string() const { return std::get_if<std::string>(&v_); }
    const Array* array() const { return std::get_if<Array>(&v_); }
    const Object* object() const { return std::get_if<Object>(&v_); }
    Array* array() { return std::get_if<Array>(&v_); }
    Object* object() { return std::get_if<Object>(&v_); }

    // The last member with this key, or null when this is no object or has no such key.
    const JsonValue* find(std::string_view key) const;

    bool operator==(const JsonValue& o) const = default;

private:
    struct Int {  // an integer within 64 bits
        uint64_t magnitude = 0;
        bool negative = false;  // only with a non-zero magnitude ("-0" reads as 0)
        bool operator==(const Int&) const = default;
    };
    struct Real {
        double d = 0;
        float f = 0;                // `d`'s text narrowed to 32 bits with one rounding
        bool integer_text = false;  // an integer too large for 64 bits
        bool operator==(const Real&) const = default;
    };
    friend class JsonReader;
    std::variant<std::monostate, bool, Int, Real, std::string, Array, Object> v_;
};

// Pulls values from one UTF-8 text, member by member. The first failure (syntax, invalid
// UTF-8, nesting deeper than the limit, or a reader's own `fail`) sticks: every later call
// returns false and `error()` tells what and where. Arrays and objects count one level
// each, the outermost value being level 1; `skip` ignores the limit and never recurses.
class JsonReader {
public:
    explicit JsonReader(std::string_view text, size_t max_depth = 127);

    bool ok() const { return error_.empty(); }
    // The first failure as "message at line L column C"; empty while none happened.
    const std::string& error() const { return error_; }
    // Records a failure of the caller's own (a wrong type, a key given twice) at the current
    // position, unless one is recorded already. Returns false.
    bool fail(std::string_view message);

    // The kind of the next value, after white space; nothing (and a failure) at the end of
    // the text or on a character that starts no value.
    std::optional<JsonType> peek();

    // Consumes "{"; false on anything else or past the depth limit.
    bool enter_object();
    // The next member's key (its ":" consumed): true; at "}" (consumed) or on failure: false.
    bool next_key(std::string& key);
    // Consumes "["; false on anything else or past the depth limit.
    bool enter_array();
    // True when another element follows; at "]" (consumed) or on failure: false.
    bool next_item();

    bool read_null();
    bool read_bool(bool& out);
    bool read_string(std::string& out);
    // Any number (kept as a `JsonValue`, integer or not).
    bool read_number(JsonValue& out);
    // Typed numbers: a failure on any other value or on an integer out of the type's range.
    bool read_i64(int64_t& out);
    bool read_u64(uint64_t& out);
    bool read_u32(uint32_t& out);
    bool read_f32(float& out);  // any number, narrowed

    // Reads the next value whole into a tree, within the depth limit.
    bool read(JsonValue& out);
    // Skips the next value whole, checking its syntax but not its depth.
    bool skip();
    // True when only white space is left.
    bool finish();

    size_t depth() const { return stack_.size(); }

private:
    struct Frame {
        bool array;
        bool first;
    };
    bool begin_container(char open, bool array);
    bool after_item(char close);
    bool parse_string(std::string* out);
    bool parse_number(JsonValue* out);
    bool expect_word(std::string_view word);
    void skip_ws();
    bool fail_at(size_t pos, std::string_view message);

    std::string_view text_;
    size_t pos_ = 0;
    size_t max_depth_;
    std::vector<Frame> stack_;
    std::string error_;
};

// Builds JSON text. The compact form has no white space at all; the pretty form puts every
// member and element on a line of its own, indented by two spaces a level, a key followed by
// ": ", and writes empty arrays and objects as [] and {}. No line end follows the last value.
class JsonWriter {
public:
    explicit JsonWriter(bool pretty) : pretty_(pretty) {}

    void begin_object();
    void end_object();
    void begin_array();
    void end_array();
    // Starts the next member of the open object; its value follows.
    void key(std::string_view k);

    void null();
    void boolean(bool b);
    void integer(int64_t v);
    void unsigned_integer(uint64_t v);
    // The shortest text that reads back to the same 32-bit value, with ".0" on whole numbers;
    // a value that is not finite is written as null.
    void number(float v);
    // Escapes '"', '\\' and control characters; invalid UTF-8 becomes U+FFFD so that the
    // text always reads back.
    void string(std::string_view s);
    // A generic value; `sort_keys` writes each object's members in byte order of their keys.
    void value(const JsonValue& v, bool sort_keys = false);
    // One value already written in the compact form, laid out in this writer's form.
    void embed(std::string_view compact);

    const std::string& text() const { return out_; }
    std::string take() { return std::move(out_); }

private:
    void before_value();
    void newline(size_t level);
    void open(char bracket);
    void close(char bracket);

    std::string out_;
    std::vector<bool> has_items_;  // per open container
    bool pretty_;
    bool after_key_ = false;
};

// The text `JsonWriter::number` writes for a finite value ("4.0", "0.1", "1e-07").
std::string json_float_text(float v);

// How a generic record treats a key given twice in one object.
enum class DuplicateKeys : uint8_t { LastWins, Refuse };

// The values of one record given as a generic value, by field in the order of `keys`:
// from an object by key (unknown keys ignored), or from an array by position. Missing
// fields are null pointers. Nothing for any other value, for an array longer than `keys`,
// or for a defined key given twice under `DuplicateKeys::Refuse`.
std::optional<std::vector<const JsonValue*>> record_fields(const JsonValue& v, std::span<const std::string_view> keys,
                                                           DuplicateKeys rule);

// Reads one record from `r`: from an object member by member (unknown keys skipped with
// their values, a defined key given twice refused), or from an array by position (more
// values than keys refused). `field(i)` reads the value of field i. On success `seen` has
// bit i set for each field given; fields past 64 are not supported.
template <class ReadField>
bool read_record(JsonReader& r, std::span<const std::string_view> keys, uint64_t& seen, ReadField&& field) {
    seen = 0;
    const auto t = r.peek();
    if (!t) return false;
    if (*t == JsonType::Array) {
        if (!r.enter_array()) return false;
        size_t i = 0;
        while (r.next_item()) {
            if (i >= keys.size()) return r.fail("record has too many values");
            if (!field(i)) return r.fail("bad record value");
            seen |= uint64_t{1} << i;
            ++i;
        }
        return r.ok();
    }
    if (*t != JsonType::Object) return r.fail("record expected");
    if (!r.enter_object()) return false;
    std::string key;
    while (r.next_key(key)) {
        size_t i = 0;
        while (i < keys.size() && keys[i] != key) ++i;
        if (i == keys.size()) {
            if (!r.skip()) return false;
            continue;
        }
        if (seen & (uint64_t{1} << i)) return r.fail("key given twice");
        if (!field(i)) return r.fail("bad record value");
        seen |= uint64_t{1} << i;
    }
    return r.ok();
}

}  // namespace bw
