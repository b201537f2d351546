/*
 * Turns UTF-8 text into JSON values and back, with a variant holding each value. The reader keeps
 * one position in the text: its public calls first look past white space at the next character,
 * then hand over to a parser that moves the position or records the first error, which makes later
 * calls fail. A stack of open containers tells it whether a comma is due. The writer mirrors this
 * with one flag per open container and another for a key awaiting its value. Reader and writer
 * share the UTF-8 check, so text is judged alike both ways. Containers must be entered and left,
 * or begun and ended, in matching pairs.
 */
#include "core/formats/json.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>

#include "core/base/ascii.h"
#include "core/base/utf8.h"

namespace bw {

// ---------------------------------------------------------------------------------------------
// JsonValue

JsonValue JsonValue::integer(int64_t v) {
    JsonValue j;
    const bool neg = v < 0;
    // Negating in unsigned arithmetic also works for the smallest int64_t, whose positive
    // counterpart does not fit the signed type: it gives the magnitude 2^63.
    const uint64_t mag = neg ? uint64_t{0} - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    j.v_ = Int{mag, neg};
    return j;
}

JsonValue JsonValue::unsigned_integer(uint64_t v) {
    JsonValue j;
    j.v_ = Int{v, false};
    return j;
}

JsonValue JsonValue::real(double d, float f) {
    JsonValue j;
    j.v_ = Real{d, f, false};
    return j;
}

JsonType JsonValue::type() const {
    // The case numbers follow the order of the alternatives in `v_`, so both must change together.
    // Int and Real (2 and 3) are one JSON type.
    switch (v_.index()) {
        case 0: return JsonType::Null;
        case 1: return JsonType::Bool;
        case 2:
        case 3: return JsonType::Number;
        case 4: return JsonType::String;
        case 5: return JsonType::Array;
        default: return JsonType::Object;
    }
}

// True does not promise that to_i64 or to_u64 gives a value: 18446744073709551616 is kept as a
// Real with `integer_text` set, and both return nothing for it.
bool JsonValue::is_integer() const {
    if (std::holds_alternative<Int>(v_)) return true;
    const Real* r = std::get_if<Real>(&v_);
    return r && r->integer_text;
}

std::optional<bool> JsonValue::boolean() const {
    if (const bool* b = std::get_if<bool>(&v_)) return *b;
    return std::nullopt;
}

std::optional<int64_t> JsonValue::to_i64() const {
    const Int* i = std::get_if<Int>(&v_);
    if (!i) return std::nullopt;
    if (i->negative) {
        // A negative magnitude may reach 2^63, one more than a positive one. For exactly 2^63 the
        // unsigned subtraction below yields 2^63 again, which converts to the smallest int64_t.
        if (i->magnitude > (uint64_t{1} << 63)) return std::nullopt;
        return static_cast<int64_t>(uint64_t{0} - i->magnitude);
    }
    if (i->magnitude > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
    return static_cast<int64_t>(i->magnitude);
}

std::optional<uint64_t> JsonValue::to_u64() const {
    const Int* i = std::get_if<Int>(&v_);
    if (!i || i->negative) return std::nullopt;
    return i->magnitude;
}

std::optional<uint32_t> JsonValue::to_u32() const {
    const auto u = to_u64();
    if (!u || *u > std::numeric_limits<uint32_t>::max()) return std::nullopt;
    return static_cast<uint32_t>(*u);
}

// A Real returns the float stored beside its double. Narrowing the double here instead would round
// a second time and could land on a neighbouring float.
std::optional<float> JsonValue::to_f32() const {
    if (const Int* i = std::get_if<Int>(&v_)) {
        // One rounding from the exact integer (the conversions are correctly rounded).
        const float m = static_cast<float>(i->magnitude);
        return i->negative ? -m : m;
    }
    if (const Real* r = std::get_if<Real>(&v_)) return r->f;
    return std::nullopt;
}

std::optional<double> JsonValue::to_f64() const {
    if (const Int* i = std::get_if<Int>(&v_)) {
        const double m = static_cast<double>(i->magnitude);
        return i->negative ? -m : m;
    }
    if (const Real* r = std::get_if<Real>(&v_)) return r->d;
    return std::nullopt;
}

const JsonValue* JsonValue::find(std::string_view key) const {
    const Object* o = object();
    if (!o) return nullptr;
    // Searches from the back, so a repeated key yields its last value. The cost is linear in the
    // number of members, and the pointer lasts only as long as the object is left unchanged.
    for (auto it = o->rbegin(); it != o->rend(); ++it)
        if (it->first == key) return &it->second;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// JsonReader

namespace {

// Length of the well-formed UTF-8 sequence at text[pos] (a byte of 0x80 or more), or 0 for
// an invalid one (overlong forms, surrogates and values past U+10FFFF included).
size_t utf8_sequence(std::string_view text, size_t pos) {
    size_t next = pos;
    const char32_t c = next_code_point(text, next);
    // A replacement character alone does not prove an error, as the text may hold a real U+FFFD.
    // That one takes three bytes, whereas here an advance of a single byte marks invalid input.
    return c == kReplacementChar && next == pos + 1 ? 0 : next - pos;
}

// The value of a number whose digits the parser could not hold: ±infinity when its decimal
// order of magnitude is positive, ±0 otherwise. `text` is a valid JSON number.
double out_of_range_value(std::string_view text) {
    // Finds the decimal exponent of the first significant digit without computing the value.
    // "123e400" has 3 integer digits, so its order is 3 - 1 + 400 = 402 and the result is
    // infinity. "0.00123e-400" has 2 leading zeros, so its order is -400 - 2 - 1 = -403 and the
    // result is zero.
    const bool neg = text[0] == '-';
    size_t i = neg ? 1 : 0;
    int64_t int_digits = 0;  // significant digits before the point
    int64_t lead_zeros = 0;  // zeros after the point before the first significant digit
    bool seen_nonzero = false;
    for (; i < text.size() && is_ascii_digit(text[i]); ++i) {
        if (text[i] != '0') seen_nonzero = true;
        if (seen_nonzero) ++int_digits;
    }
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && is_ascii_digit(text[i]); ++i) {
            if (!seen_nonzero && text[i] == '0' && int_digits == 0) ++lead_zeros;
            else seen_nonzero = true;
        }
    }
    int64_t exp = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool eneg = false;
        if (text[i] == '+' || text[i] == '-') eneg = text[i++] == '-';
        // The exponent stops growing at a billion, so a very long run of exponent digits cannot
        // overflow the integer.
        for (; i < text.size() && is_ascii_digit(text[i]); ++i) exp = std::min<int64_t>(exp * 10 + (text[i] - '0'), 1'000'000'000);
        if (eneg) exp = -exp;
    }
    const int64_t order = int_digits > 0 ? int_digits - 1 + exp : exp - lead_zeros - 1;
    const double mag = order >= 0 ? std::numeric_limits<double>::infinity() : 0.0;
    // Negating the magnitude keeps the sign on zero too, so a tiny negative number becomes -0.0.
    return neg ? -mag : mag;
}

}  // namespace

// Only a view of the text is kept, so the characters must outlive the reader. A `max_depth` of 0
// refuses every array and object, yet still admits plain values.
JsonReader::JsonReader(std::string_view text, size_t max_depth) : text_(text), max_depth_(max_depth) {}

bool JsonReader::fail_at(size_t pos, std::string_view message) {
    // Keeps the first error, since later ones are usually its consequences. The text built below
    // is never empty, even for an empty message, which is what lets ok() rely on `error_` alone.
    if (!error_.empty()) return false;
    // Line and column are counted from the start only when an error occurs, so normal reading pays
    // nothing for them. Columns count bytes: a two-byte character moves the column by two.
    size_t line = 1, col = 1;
    for (size_t i = 0; i < pos && i < text_.size(); ++i) {
        if (text_[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    error_ = std::string(message) + " at line " + std::to_string(line) + " column " + std::to_string(col);
    return false;
}

bool JsonReader::fail(std::string_view message) { return fail_at(pos_, message); }

void JsonReader::skip_ws() {
    while (pos_ < text_.size()) {
        const char c = text_[pos_];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
        ++pos_;
    }
}

// Moves past white space but not into the value, so repeated calls give the same answer. When it
// returns a type, `pos_` is inside the text, and callers index `text_[pos_]` without another
// check.
std::optional<JsonType> JsonReader::peek() {
    if (!ok()) return std::nullopt;
    skip_ws();
    if (pos_ >= text_.size()) {
        fail("unexpected end of text");
        return std::nullopt;
    }
    const char c = text_[pos_];
    switch (c) {
        case '{': return JsonType::Object;
        case '[': return JsonType::Array;
        case '"': return JsonType::String;
        // The first letter alone decides here. The rest of the word is checked by expect_word when
        // the value is read, so "txyz" peeks as a Bool and then fails.
        case 't':
        case 'f': return JsonType::Bool;
        case 'n': return JsonType::Null;
        default:
            if (c == '-' || is_ascii_digit(c)) return JsonType::Number;
            fail("unexpected character");
            return std::nullopt;
    }
}

bool JsonReader::begin_container(char open, bool array) {
    const auto t = peek();
    if (!t) return false;
    if (text_[pos_] != open) return fail(array ? "array expected" : "object expected");
    // The level is checked before the bracket is consumed or a frame pushed, so a refused
    // container leaves position and stack as they were. This also bounds the recursion of read().
    if (stack_.size() >= max_depth_) return fail("nesting too deep");
    ++pos_;
    stack_.push_back(Frame{array, true});
    return true;
}

bool JsonReader::enter_object() { return begin_container('{', false); }
bool JsonReader::enter_array() { return begin_container('[', true); }

// Handles what follows an element: the closing bracket (true: the container ended) or a comma.
bool JsonReader::after_item(char close) {
    // The reference is dead once pop_back runs, so nothing may use `f` after the container has
    // closed.
    Frame& f = stack_.back();
    skip_ws();
    if (pos_ >= text_.size()) return fail("unexpected end of text");
    const char c = text_[pos_];
    if (c == close) {
        ++pos_;
        stack_.pop_back();
        return true;
    }
    // Before the first element no comma is due, so nothing is consumed. In "[,1]" the comma is
    // left in place and fails when the caller reads a value.
    if (f.first) return false;
    if (c != ',') {
        fail(close == '}' ? "',' or '}' expected" : "',' or ']' expected");
        return false;
    }
    ++pos_;
    skip_ws();
    return false;
}

bool JsonReader::next_key(std::string& key) {
    if (!ok()) return false;
    assert(!stack_.empty() && !stack_.back().array);
    if (after_item('}')) return false;
    // A false from after_item means either "more follows" or "failed", so the error state has to
    // be asked separately.
    if (!ok()) return false;
    // After a comma a key is required. `{"a":1,}` fails here because after_item has already passed
    // the comma and a closing brace is no longer accepted.
    if (pos_ >= text_.size() || text_[pos_] != '"') return fail("key expected");
    // Clearing lets callers reuse one string for all keys, even after its content was moved away,
    // as read() does.
    key.clear();
    if (!parse_string(&key)) return false;
    skip_ws();
    if (pos_ >= text_.size() || text_[pos_] != ':') return fail("':' expected");
    ++pos_;
    // Cleared only after key and colon were read. From then on after_item demands a comma or the
    // closing bracket, so the caller must read or skip the value before asking for the next key.
    stack_.back().first = false;
    return true;
}

bool JsonReader::next_item() {
    if (!ok()) return false;
    assert(!stack_.empty() && stack_.back().array);
    if (after_item(']')) return false;
    if (!ok()) return false;
    stack_.back().first = false;
    // A value must follow: "[1,]" fails when the caller reads it.
    return true;
}

bool JsonReader::expect_word(std::string_view word) {
    // What follows the word is not examined. In "nullx" the word matches, and the "x" is refused
    // by whichever step comes next, such as after_item or finish.
    if (text_.substr(pos_, word.size()) != word) return fail("unexpected character");
    pos_ += word.size();
    return true;
}

bool JsonReader::read_null() {
    const auto t = peek();
    if (!t) return false;
    if (*t != JsonType::Null) return fail("null expected");
    return expect_word("null");
}

bool JsonReader::read_bool(bool& out) {
    const auto t = peek();
    if (!t) return false;
    if (*t != JsonType::Bool) return fail("true or false expected");
    out = text_[pos_] == 't';
    return expect_word(out ? "true" : "false");
}

bool JsonReader::read_string(std::string& out) {
    const auto t = peek();
    if (!t) return false;
    if (*t != JsonType::String) return fail("string expected");
    out.clear();
    return parse_string(&out);
}

// Expects `pos_` on the opening quote and moves it past the closing one only on success. With a
// null `out` the same checks run without storing anything, which is how skip() uses it. On failure
// `out` may already hold the part decoded so far.
bool JsonReader::parse_string(std::string* out) {
    assert(text_[pos_] == '"');
    // Bytes are compared as unsigned, since with a signed char those from 0x80 up would be
    // negative and look like control characters.
    const auto* s = reinterpret_cast<const unsigned char*>(text_.data());
    const size_t n = text_.size();
    size_t i = pos_ + 1;
    for (;;) {
        // Plain ASCII is copied in whole runs. The loop stops at a quote, a backslash, a control
        // character or a byte from 0x80 up, each handled below.
        size_t run = i;
        while (run < n && s[run] >= 0x20 && s[run] < 0x80 && s[run] != '"' && s[run] != '\\') ++run;
        if (out) out->append(text_.data() + i, run - i);
        i = run;
        if (i >= n) return fail_at(i, "unterminated string");
        const unsigned char c = s[i];
        if (c == '"') {
            pos_ = i + 1;
            return true;
        }
        if (c < 0x20) return fail_at(i, "control character in string");
        if (c >= 0x80) {
            const size_t len = utf8_sequence(text_, i);
            if (len == 0) return fail_at(i, "invalid UTF-8");
            if (out) out->append(text_.data() + i, len);
            i += len;
            continue;
        }
        // Escape sequence.
        if (i + 1 >= n) return fail_at(i, "unterminated string");
        const char e = static_cast<char>(s[i + 1]);
        // Zero means that no one-character escape matched. None of them decodes to zero, so only
        // "u" gets past the test below.
        char simple = 0;
        switch (e) {
            case '"': simple = '"'; break;
            case '\\': simple = '\\'; break;
            case '/': simple = '/'; break;
            case 'b': simple = '\b'; break;
            case 'f': simple = '\f'; break;
            case 'n': simple = '\n'; break;
            case 'r': simple = '\r'; break;
            case 't': simple = '\t'; break;
            case 'u': break;
            default: return fail_at(i, "invalid escape");
        }
        if (simple) {
            if (out) *out += simple;
            i += 2;
            continue;
        }
        // Reads four hex digits at `at`. The length check comes first, so an escape cut off by the
        // end of the text is refused rather than read past the end.
        auto hex4 = [&](size_t at, uint32_t& v) {
            if (at + 4 > n) return false;
            v = 0;
            for (size_t k = 0; k < 4; ++k) {
                const int h = hex_digit_value(static_cast<char>(s[at + k]));
                if (h < 0) return false;
                v = v * 16 + static_cast<uint32_t>(h);
            }
            return true;
        };
        uint32_t cp;
        if (!hex4(i + 2, cp)) return fail_at(i, "invalid \\u escape");
        // Steps over the backslash, the "u" and four digits, so `i` now stands where the second
        // half of a surrogate pair would have to begin.
        i += 6;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            uint32_t lo;
            if (i + 1 >= n || s[i] != '\\' || s[i + 1] != 'u' || !hex4(i + 2, lo) || lo < 0xDC00 || lo > 0xDFFF)
                return fail_at(i, "lone surrogate in \\u escape");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
            i += 6;
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            // Goes back six bytes so that the error points at the escape itself and not behind it.
            return fail_at(i - 6, "lone surrogate in \\u escape");
        }
        if (out) append_utf8(*out, static_cast<char32_t>(cp));
    }
}

// Expects `pos_` on a minus or a digit, as peek() ensures. It checks the syntax first, then picks
// the form: an exact Int if the value fits 64 bits, otherwise a Real. A null `out` asks for the
// syntax check only.
bool JsonReader::parse_number(JsonValue* out) {
    const size_t start = pos_;
    const size_t n = text_.size();
    size_t i = pos_;
    const bool neg = text_[i] == '-';
    if (neg) ++i;
    if (i >= n || !is_ascii_digit(text_[i])) return fail_at(i, "digit expected");
    uint64_t mag = 0;
    bool overflow = false;
    // A leading zero ends the integer part. "012" is read as 0, and the "12" left behind is
    // refused by the next step.
    if (text_[i] == '0') {
        ++i;
    } else {
        for (; i < n && is_ascii_digit(text_[i]); ++i) {
            const uint64_t d = static_cast<uint64_t>(text_[i] - '0');
            // Tests before multiplying, so `mag` never wraps. With 1844674407370955161 read so
            // far, a 5 still fits and gives the largest uint64_t, but a 6 sets `overflow`. The
            // loop goes on to find the end of the digits, and `mag` is then no longer used.
            if (mag > (std::numeric_limits<uint64_t>::max() - d) / 10) overflow = true;
            else mag = mag * 10 + d;
        }
    }
    bool integer = true;
    if (i < n && text_[i] == '.') {
        integer = false;
        ++i;
        if (i >= n || !is_ascii_digit(text_[i])) return fail_at(i, "digit expected");
        while (i < n && is_ascii_digit(text_[i])) ++i;
    }
    if (i < n && (text_[i] == 'e' || text_[i] == 'E')) {
        integer = false;
        ++i;
        if (i < n && (text_[i] == '+' || text_[i] == '-')) ++i;
        if (i >= n || !is_ascii_digit(text_[i])) return fail_at(i, "digit expected");
        while (i < n && is_ascii_digit(text_[i])) ++i;
    }
    pos_ = i;
    if (!out) return true;
    // Negative integers stop at 2^63, the range of int64_t, while positive ones may fill all of
    // uint64_t. -9223372036854775809 therefore becomes a Real that still counts as integer text.
    if (integer && !overflow && (!neg || mag <= (uint64_t{1} << 63))) {
        // Dropping the sign of zero makes "-0" equal to "0" and readable as an unsigned integer.
        // "-0.0" is a Real and keeps its sign.
        out->v_ = JsonValue::Int{mag, neg && mag != 0};
        return true;
    }
    const char* b = text_.data() + start;
    const char* e = text_.data() + i;
    JsonValue::Real r;
    r.integer_text = integer;
    // An out-of-range result leaves `r.d` unset by the parser, so the limit value is worked out
    // from the text.
    if (std::from_chars(b, e, r.d).ec != std::errc{}) r.d = out_of_range_value(std::string_view(b, e - b));
    // The float is parsed from the text again rather than narrowed from `r.d`, so it is rounded
    // only once.
    if (std::from_chars(b, e, r.f).ec != std::errc{}) {
        // Beyond the float range (or a denormal the parser declined): the double decides.
        const double a = std::fabs(r.d);
        // Compared before converting, because casting a finite double beyond the float range is
        // undefined. "1e39" fits a double but not a float, and so becomes infinity.
        if (a > static_cast<double>(std::numeric_limits<float>::max()))
            r.f = std::signbit(r.d) ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
        else
            r.f = static_cast<float>(r.d);
    }
    out->v_ = r;
    return true;
}

bool JsonReader::read_number(JsonValue& out) {
    const auto t = peek();
    if (!t) return false;
    if (*t != JsonType::Number) return fail("number expected");
    return parse_number(&out);
}

bool JsonReader::read_i64(int64_t& out) {
    JsonValue v;
    // White space is skipped before noting the position, so a wrong kind of number is reported at
    // its first character, not after its last. `out` is written only on success.
    skip_ws();
    const size_t at = pos_;
    if (!read_number(v)) return false;
    const auto i = v.to_i64();
    if (!i) return fail_at(at, "integer expected");
    out = *i;
    return true;
}

bool JsonReader::read_u64(uint64_t& out) {
    JsonValue v;
    skip_ws();
    const size_t at = pos_;
    if (!read_number(v)) return false;
    const auto u = v.to_u64();
    if (!u) return fail_at(at, "unsigned integer expected");
    out = *u;
    return true;
}

bool JsonReader::read_u32(uint32_t& out) {
    skip_ws();
    const size_t at = pos_;
    uint64_t u;
    // Two messages are possible: -1 fails inside read_u64 as not unsigned, while 5000000000 passes
    // there and is refused below as out of range.
    if (!read_u64(u)) return false;
    if (u > std::numeric_limits<uint32_t>::max()) return fail_at(at, "integer out of range");
    out = static_cast<uint32_t>(u);
    return true;
}

bool JsonReader::read_f32(float& out) {
    JsonValue v;
    if (!read_number(v)) return false;
    // The dereference relies on read_number having succeeded, which leaves an Int or a Real, and
    // both convert. Numbers too large for a float arrive as infinity rather than as a failure.
    out = *v.to_f32();
    return true;
}

// Builds the tree by recursion, one call per level, with the depth held down by begin_container.
// An array or object is assigned to `out` only once it has closed without error.
bool JsonReader::read(JsonValue& out) {
    const auto t = peek();
    if (!t) return false;
    switch (*t) {
        case JsonType::Null: out = JsonValue(); return expect_word("null");
        case JsonType::Bool: {
            bool b;
            if (!read_bool(b)) return false;
            out = JsonValue(b);
            return true;
        }
        case JsonType::Number: return parse_number(&out);
        case JsonType::String: {
            std::string s;
            if (!parse_string(&s)) return false;
            out = JsonValue(std::move(s));
            return true;
        }
        case JsonType::Array: {
            if (!enter_array()) return false;
            JsonValue::Array a;
            while (next_item()) {
                a.emplace_back();
                if (!read(a.back())) return false;
            }
            // The loop ends both at the closing bracket and on a failure, so the two are told
            // apart here before the result is stored.
            if (!ok()) return false;
            out = JsonValue(std::move(a));
            return true;
        }
        case JsonType::Object: {
            if (!enter_object()) return false;
            JsonValue::Object o;
            std::string key;
            while (next_key(key)) {
                // Builds the member in place with a null value, which the recursive read then
                // fills. Moving the key out is fine because next_key clears it before each use.
                o.emplace_back(std::piecewise_construct, std::forward_as_tuple(std::move(key)), std::forward_as_tuple());
                if (!read(o.back().second)) return false;
            }
            if (!ok()) return false;
            out = JsonValue(std::move(o));
            return true;
        }
    }
    return false;
}

// Keeps its own record of open brackets and leaves `stack_` alone, so depth() is the same before
// and after. For `{"a":[1,2]}` the brace pushes false and the key is read, the square bracket
// pushes true, 1 and 2 are passed, then the two closing brackets empty the stack and end the call.
bool JsonReader::skip() {
    // An explicit stack of open brackets (true: array), so that no nesting can exhaust the
    // call stack; one bit per level.
    std::vector<bool> open;
    const size_t n = text_.size();
    auto key_and_colon = [&]() {
        skip_ws();
        if (pos_ >= n || text_[pos_] != '"') return fail("key expected");
        if (!parse_string(nullptr)) return false;
        skip_ws();
        if (pos_ >= n || text_[pos_] != ':') return fail("':' expected");
        ++pos_;
        return true;
    };
    for (;;) {
        // A value starts here.
        const auto t = peek();
        if (!t) return false;
        bool ended = true;  // a complete value was consumed
        switch (*t) {
            case JsonType::Object:
                ++pos_;
                skip_ws();
                if (pos_ < n && text_[pos_] == '}') {
                    ++pos_;
                } else {
                    // The first key is read right after the brace, and later ones after each
                    // comma, so the outer loop always resumes where a value must start.
                    open.push_back(false);
                    if (!key_and_colon()) return false;
                    ended = false;
                }
                break;
            case JsonType::Array:
                ++pos_;
                skip_ws();
                if (pos_ < n && text_[pos_] == ']') {
                    ++pos_;
                } else {
                    open.push_back(true);
                    ended = false;
                }
                break;
            case JsonType::String:
                if (!parse_string(nullptr)) return false;
                break;
            case JsonType::Number:
                if (!parse_number(nullptr)) return false;
                break;
            case JsonType::Bool:
                if (!expect_word(text_[pos_] == 't' ? "true" : "false")) return false;
                break;
            case JsonType::Null:
                if (!expect_word("null")) return false;
                break;
        }
        if (!ended) continue;
        // Close every container that ends here; stop at a comma or at the end of the value.
        for (;;) {
            // With nothing open the skipped value is complete. This comes before skip_ws, so text
            // after the value stays untouched for the caller.
            if (open.empty()) return true;
            skip_ws();
            if (pos_ >= n) return fail("unexpected end of text");
            const bool array = open.back();
            const char c = text_[pos_];
            if (c == (array ? ']' : '}')) {
                ++pos_;
                open.pop_back();
                continue;
            }
            if (c != ',') return fail(array ? "',' or ']' expected" : "',' or '}' expected");
            ++pos_;
            // After a comma an object needs another key and colon, while an array goes straight
            // back to peek(). That is why a trailing comma fails in both.
            if (!array && !key_and_colon()) return false;
            break;
        }
    }
}

bool JsonReader::finish() {
    if (!ok()) return false;
    skip_ws();
    if (pos_ != text_.size()) return fail("unexpected text after the value");
    return true;
}

// ---------------------------------------------------------------------------------------------
// JsonWriter

namespace {

template <class F>
std::string float_text(F v) {
    // Room enough for both forms: the fixed form is used only from 1e-5 up to 1e16, which bounds
    // the digits on either side of the point.
    char buf[64];
    const F a = std::fabs(v);
    std::to_chars_result r;
    // Plain decimals where they stay short; the exponent form for the very large and small.
    if (a == F(0) || (a >= F(1e-5) && a < F(1e16)))
        r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    else
        r = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, r.ptr);
    // Keeps whole numbers from reading back as integers: 4 becomes "4.0". Text with an exponent,
    // such as "1e-07", is already marked as a non-integer and stays as it is.
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
}

void append_escaped(std::string& out, std::string_view s) {
    static const char* const hex = "0123456789abcdef";
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    out += '"';
    size_t i = 0;
    while (i < n) {
        size_t run = i;
        while (run < n && p[run] >= 0x20 && p[run] < 0x80 && p[run] != '"' && p[run] != '\\') ++run;
        out.append(s.data() + i, run - i);
        i = run;
        if (i >= n) break;
        const unsigned char c = p[i];
        if (c >= 0x80) {
            const size_t len = utf8_sequence(s, i);
            if (len == 0) {
                // Writes U+FFFD for a single refused byte and tries again at the next one, so two
                // stray bytes give two replacement characters and valid text after them survives.
                out += "\xEF\xBF\xBD";
                ++i;
            } else {
                out.append(s.data() + i, len);
                i += len;
            }
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\f': out += "\\f"; break;
            case '\r': out += "\\r"; break;
            default:
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 15];
        }
        ++i;
    }
    out += '"';
}

}  // namespace

std::string json_float_text(float v) { return float_text(v); }

void JsonWriter::newline(size_t level) {
    out_ += '\n';
    out_.append(2 * level, ' ');
}

// Must run before each value is written. After a key it only clears the flag, since key() has
// dealt with comma and line. In an array it adds the comma and the new line itself, and at the
// outermost level it does nothing.
void JsonWriter::before_value() {
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (has_items_.empty()) return;
    if (has_items_.back()) out_ += ',';
    has_items_.back() = true;
    if (pretty_) newline(has_items_.size());
}

void JsonWriter::key(std::string_view k) {
    assert(!has_items_.empty() && !after_key_);
    if (has_items_.back()) out_ += ',';
    has_items_.back() = true;
    if (pretty_) newline(has_items_.size());
    append_escaped(out_, k);
    out_ += pretty_ ? ": " : ":";
    after_key_ = true;
}

void JsonWriter::open(char bracket) {
    // The comma and indentation belong to the enclosing container, so they are written before the
    // new container's flag is pushed.
    before_value();
    out_ += bracket;
    has_items_.push_back(false);
}

void JsonWriter::close(char bracket) {
    const bool had = has_items_.back();
    has_items_.pop_back();
    // The flag is popped first, so the closing bracket is indented like the line that opened the
    // container. An empty container gets no line break and stays "[]" or "{}".
    if (had && pretty_) newline(has_items_.size());
    out_ += bracket;
}

void JsonWriter::begin_object() { open('{'); }
void JsonWriter::end_object() { close('}'); }
void JsonWriter::begin_array() { open('['); }
void JsonWriter::end_array() { close(']'); }

void JsonWriter::null() {
    before_value();
    out_ += "null";
}

void JsonWriter::boolean(bool b) {
    before_value();
    out_ += b ? "true" : "false";
}

void JsonWriter::integer(int64_t v) {
    before_value();
    // The longest 64-bit values take 20 characters, sign included, so the conversion always fits.
    char buf[24];
    out_.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

void JsonWriter::unsigned_integer(uint64_t v) {
    before_value();
    char buf[24];
    out_.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

void JsonWriter::number(float v) {
    before_value();
    if (!std::isfinite(v)) {
        out_ += "null";
        return;
    }
    out_ += float_text(v);
}

void JsonWriter::string(std::string_view s) {
    before_value();
    append_escaped(out_, s);
}

void JsonWriter::value(const JsonValue& v, bool sort_keys) {
    switch (v.type()) {
        case JsonType::Null: null(); return;
        case JsonType::Bool: boolean(*v.boolean()); return;
        case JsonType::Number:
            if (const auto i = v.to_i64()) {
                integer(*i);
            } else if (const auto u = v.to_u64()) {
                unsigned_integer(*u);
            } else {
                // Only a Real gets here, since an Int always fits one of the two types above. It
                // is written from its double, so an integer text too large for 64 bits, such as
                // 100000000000000000000, comes out as "1e+20".
                const double d = *v.to_f64();
                before_value();
                out_ += std::isfinite(d) ? float_text(d) : "null";
            }
            return;
        case JsonType::String: string(*v.string()); return;
        case JsonType::Array:
            begin_array();
            for (const auto& e : *v.array()) value(e, sort_keys);
            end_array();
            return;
        case JsonType::Object: {
            begin_object();
            const auto& members = *v.object();
            if (sort_keys) {
                std::vector<const JsonValue::Member*> order;
                order.reserve(members.size());
                for (const auto& m : members) order.push_back(&m);
                // A stable sort keeps repeated keys in their original order, so the last one still
                // wins when the text is read back. Sorting pointers avoids copying whole subtrees.
                std::stable_sort(order.begin(), order.end(),
                                 [](const auto* a, const auto* b) { return a->first < b->first; });
                for (const auto* m : order) {
                    key(m->first);
                    value(m->second, true);
                }
            } else {
                for (const auto& m : members) {
                    key(m.first);
                    value(m.second, false);
                }
            }
            end_object();
            return;
        }
    }
}

void JsonWriter::embed(std::string_view compact) {
    before_value();
    if (!pretty_) {
        out_ += compact;
        return;
    }
    // Re-lays out compact text (which has no white space outside strings) in the pretty form.
    size_t level = has_items_.size();
    const size_t n = compact.size();
    size_t i = 0;
    while (i < n) {
        const char c = compact[i];
        if (c == '"') {
            size_t j = i + 1;
            while (j < n && compact[j] != '"') j += compact[j] == '\\' ? 2 : 1;
            out_.append(compact.data() + i, j + 1 - i);
            i = j + 1;
            continue;
        }
        switch (c) {
            case '{':
            case '[':
                // An empty container is copied as a pair and skips the level change, which matches
                // what close() does.
                if (i + 1 < n && compact[i + 1] == (c == '{' ? '}' : ']')) {
                    out_ += c;
                    out_ += compact[i + 1];
                    i += 2;
                    continue;
                }
                out_ += c;
                newline(++level);
                break;
            case '}':
            case ']':
                newline(--level);
                out_ += c;
                break;
            case ',':
                out_ += ',';
                newline(level);
                break;
            case ':': out_ += ": "; break;
            default: out_ += c;
        }
        ++i;
    }
}

// ---------------------------------------------------------------------------------------------
// Records

std::optional<std::vector<const JsonValue*>> record_fields(const JsonValue& v, std::span<const std::string_view> keys,
                                                           DuplicateKeys rule) {
    // The result points into `v`, so it is valid only while `v` lives unchanged. A field given as
    // JSON null has a pointer to a null value, unlike a missing field, whose pointer is null.
    std::vector<const JsonValue*> out(keys.size(), nullptr);
    if (const auto* a = v.array()) {
        // A shorter array is accepted and leaves the remaining fields null. For keys a, b, c the
        // array [1,2] fills a and b only.
        if (a->size() > keys.size()) return std::nullopt;
        for (size_t i = 0; i < a->size(); ++i) out[i] = &(*a)[i];
        return out;
    }
    const auto* o = v.object();
    if (!o) return std::nullopt;
    for (const auto& [k, val] : *o) {
        for (size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] != k) continue;
            // A non-null slot means that the key has been seen, even if its value was JSON null.
            // Under `LastWins` the line below simply overwrites the earlier pointer.
            if (out[i] && rule == DuplicateKeys::Refuse) return std::nullopt;
            out[i] = &val;
            break;
        }
    }
    return out;
}

}  // namespace bw
