/*
 * Checks the JSON reader and writer against fixed texts and against each other. Reading is tried
 * in three ways: into generic values, by typed reads that step through an object key by key, and
 * through record helpers that match members to a fixed list of keys. Writing is compared character
 * by character, and floats are also read back to the same bits. A good read has to end with
 * finish(), which refuses text left over after the value.
 */
#include "core/formats/json.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace bw {
namespace {

// Gives nothing for broken syntax, for nesting deeper than the limit and for text left after the
// value.
std::optional<JsonValue> parse(std::string_view text, size_t depth = 127) {
    JsonReader r(text, depth);
    JsonValue v;
    if (!r.read(v) || !r.finish()) return std::nullopt;
    return v;
}

TEST(JsonReader, NumbersKeepIntegersApartFromOtherNumbers) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* text;
        // Goes by spelling, not value: 1.0 and 1e3 are no integers, while 18446744073709551616 is
        // one though neither 64-bit type can hold it.
        bool integer;
        // Empty when the number isn't written as an integer or lies outside the type's range;
        // nothing is clamped or wrapped.
        std::optional<int64_t> i64;
        std::optional<uint64_t> u64;
        // The nearest float, even for integers: 16777217 is 2^24 + 1 and becomes 16777216. Too
        // large a number gives infinity and too small a one gives 0, not an error.
        float f32;
    };
    const Case cases[] = {
        {"0", true, 0, 0, 0.0f},
        {"-0", true, 0, 0, 0.0f},
        {"7", true, 7, 7, 7.0f},
        {"-1", true, -1, std::nullopt, -1.0f},
        {"1.0", false, std::nullopt, std::nullopt, 1.0f},
        {"1e3", false, std::nullopt, std::nullopt, 1000.0f},
        {"4294967296", true, 4294967296LL, 4294967296ULL, 4294967296.0f},
        {"9223372036854775807", true, INT64_MAX, 9223372036854775807ULL, 9.223372e18f},
        {"-9223372036854775808", true, INT64_MIN, std::nullopt, -9.223372e18f},
        {"18446744073709551615", true, std::nullopt, UINT64_MAX, 1.8446744e19f},
        {"18446744073709551616", true, std::nullopt, std::nullopt, 1.8446744e19f},
        {"-9223372036854775809", true, std::nullopt, std::nullopt, -9.223372e18f},
        {"16777217", true, 16777217, 16777217, 16777216.0f},
        {"1e39", false, std::nullopt, std::nullopt, inf},
        {"-1e400", false, std::nullopt, std::nullopt, -inf},
        {"1e-400", false, std::nullopt, std::nullopt, 0.0f},
        // Just above the midpoint between 1 and the next float: a detour through double
        // would land on the midpoint and round to 1.
        {"1.0000000596046447753906250001", false, std::nullopt, std::nullopt, 1.00000012f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto v = parse(c.text);
        ASSERT_TRUE(v);
        EXPECT_TRUE(v->is_number());
        EXPECT_EQ(v->is_integer(), c.integer);
        EXPECT_EQ(v->to_i64(), c.i64);
        EXPECT_EQ(v->to_u64(), c.u64);
        EXPECT_EQ(*v->to_f32(), c.f32);
    }
    EXPECT_EQ(parse("4294967295")->to_u32(), 4294967295u);
    EXPECT_EQ(parse("4294967296")->to_u32(), std::nullopt);
}

TEST(JsonReader, RefusesWhatIsNotJson) {
    // Beside broken syntax the list holds bad strings: a raw tab, lone surrogate escapes, and
    // bytes that aren't UTF-8, such as C0 80 (an overlong form), ED A0 80 (a surrogate) and F4 90
    // 80 80 (above U+10FFFF).
    const char* bad[] = {
        "",        " ",       "01",       "1.",        "-",          ".5",         "+1",    "1e",
        "[1,]",    "[1 2]",   "{\"a\":1,}", "{\"a\" 1}", "{a:1}",      "[1]]",       "[1",    "nul",
        "truex",   "\"abc",   "\"\t\"",   "\"\\x\"",   "\"\\ud800\"", "\"\\udc00x\"", "\"\xC0\x80\"",
        "\"\xED\xA0\x80\"",   "\"\xF4\x90\x80\x80\"",  "\"\xFF\"",   "{} x",       "[}",    "{]",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parse(text));
        // Skipping checks the same syntax.
        JsonReader r(text);
        EXPECT_FALSE(r.skip() && r.finish());
    }
}

TEST(JsonReader, StringsUnescapeAndKeepUtf8) {
    const auto v = parse(R"("a\"b\\c\/d\b\f\n\r\t\u00e9\u20ac\ud83d\ude00 é")");
    ASSERT_TRUE(v);
    EXPECT_EQ(*v->string(), "a\"b\\c/d\b\f\n\r\t\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80 \xC3\xA9");
}

TEST(JsonReader, ObjectsKeepRepeatedKeysAndFindGivesTheLast) {
    const auto v = parse(R"({"a": 1, "b": [true, null], "a": 2})");
    ASSERT_TRUE(v);
    ASSERT_EQ(v->object()->size(), 3u);
    EXPECT_EQ(v->find("a")->to_i64(), 2);
    EXPECT_EQ(v->find("b")->array()->size(), 2u);
    EXPECT_EQ(v->find("c"), nullptr);
}

TEST(JsonReader, DepthLimitCountsTheOutermostValueAsLevelOne) {
    // n brackets put the innermost array on level n, so 127 just fits the default limit and 128
    // doesn't. Wrapping the 127 in an object makes 128 levels as well.
    auto nested = [](size_t n) { return std::string(n, '[') + std::string(n, ']'); };
    EXPECT_TRUE(parse(nested(127)));
    EXPECT_FALSE(parse(nested(128)));
    EXPECT_TRUE(parse(nested(129), 129));
    // An object inside the limit counts too.
    EXPECT_FALSE(parse("{\"a\":" + nested(127) + "}"));
}

TEST(JsonReader, SkipIgnoresDepthAndNeverRecurses) {
    const size_t n = 2'000'000;
    // Two million open brackets would overflow the call stack if skip() called itself for each
    // one. The member after them shows that skipping stops exactly at the matching bracket.
    std::string text = "{\"unknown\":" + std::string(n, '[') + "{\"k\":[1,{}]}" + std::string(n, ']') + ",\"b\":5}";
    JsonReader r(text);
    ASSERT_TRUE(r.enter_object());
    std::string key;
    ASSERT_TRUE(r.next_key(key));
    EXPECT_EQ(key, "unknown");
    ASSERT_TRUE(r.skip());
    ASSERT_TRUE(r.next_key(key));
    int64_t b = 0;
    ASSERT_TRUE(r.read_i64(b));
    EXPECT_EQ(b, 5);
    // False here means that the closing brace was reached, not a failure, which is why finish()
    // still succeeds.
    EXPECT_FALSE(r.next_key(key));
    EXPECT_TRUE(r.finish());

    // A mismatched bracket deep inside is still found.
    std::string bad = std::string(n, '[') + "}" + std::string(n - 1, ']');
    // The number of closers is right and just the innermost one is of the wrong kind, so counting
    // depth alone would miss it.
    JsonReader rb(bad);
    EXPECT_FALSE(rb.skip());
}

TEST(JsonReader, TypedReadsFailWithPosition) {
    JsonReader r("{\n  \"a\": 1.5\n}");
    ASSERT_TRUE(r.enter_object());
    std::string key;
    ASSERT_TRUE(r.next_key(key));
    int64_t v;
    EXPECT_FALSE(r.read_i64(v));
    EXPECT_EQ(r.error(), "integer expected at line 2 column 8");
    // The first failure sticks.
    EXPECT_FALSE(r.fail("other"));
    EXPECT_EQ(r.error(), "integer expected at line 2 column 8");

    JsonReader u("-1");
    uint64_t x;
    EXPECT_FALSE(u.read_u64(x));
    JsonReader u32("4294967296");
    uint32_t y;
    EXPECT_FALSE(u32.read_u32(y));
}

TEST(JsonRecords, ReadRecordTakesObjectsAndArraysAndRefusesRepeatedKeys) {
    static constexpr std::string_view keys[] = {"x", "y"};
    struct Case {
        const char* text;
        bool ok;
        // One bit for each key by its place in keys: 1 means x alone, 3 means both x and y.
        uint64_t seen;
        int64_t x, y;
    };
    const Case cases[] = {
        {R"({"y": 2, "x": 1})", true, 3, 1, 2},
        {R"({"x": 1, "other": [[{"deep": 1}]]})", true, 1, 1, 0},
        {R"({"x": 1, "x": 2})", false, 0, 0, 0},
        {R"({"z": 1, "z": 2})", true, 0, 0, 0},  // repeats of unknown keys do not matter
        {R"([1, 2])", true, 3, 1, 2},
        {R"([1])", true, 1, 1, 0},
        {R"([])", true, 0, 0, 0},
        {R"([1, 2, 3])", false, 0, 0, 0},
        {R"(null)", false, 0, 0, 0},
        {R"({"x": "1"})", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        JsonReader r(c.text);
        int64_t v[2] = {0, 0};
        uint64_t seen = 0;
        // The callback gets the key's index and has to consume the value. For an array the index
        // is the position, so [1] fills x and leaves y at its 0.
        const bool ok = read_record(r, keys, seen, [&](size_t i) { return r.read_i64(v[i]); }) && r.finish();
        EXPECT_EQ(ok, c.ok);
        if (!ok) continue;
        EXPECT_EQ(seen, c.seen);
        EXPECT_EQ(v[0], c.x);
        EXPECT_EQ(v[1], c.y);
    }
}

TEST(JsonRecords, RecordFieldsFromGenericValues) {
    static constexpr std::string_view keys[] = {"a", "b"};
    const auto obj = *parse(R"({"b": 1, "a": 2, "b": 3, "c": 4})");
    const auto last = record_fields(obj, keys, DuplicateKeys::LastWins);
    ASSERT_TRUE(last);
    // Results follow the order of keys, not of the text: a is first with 2, and b has its later
    // value 3, not 1.
    EXPECT_EQ((*last)[0]->to_i64(), 2);
    EXPECT_EQ((*last)[1]->to_i64(), 3);
    EXPECT_FALSE(record_fields(obj, keys, DuplicateKeys::Refuse));

    const auto five = *parse("[5]");
    const auto arr = record_fields(five, keys, DuplicateKeys::Refuse);
    ASSERT_TRUE(arr);
    EXPECT_EQ((*arr)[0]->to_i64(), 5);
    // A short array leaves the missing fields null, so a caller has to test the pointer before
    // using it.
    EXPECT_EQ((*arr)[1], nullptr);
    EXPECT_FALSE(record_fields(*parse("[1,2,3]"), keys, DuplicateKeys::LastWins));
    EXPECT_FALSE(record_fields(*parse("\"a\""), keys, DuplicateKeys::LastWins));
}

TEST(JsonWriter, FloatsAreShortestWithAPointOnWholeNumbers) {
    struct Case {
        float v;
        const char* text;
    };
    // The point on whole numbers makes them read back as floats rather than integers, and -0.0
    // keeps its sign. The digits are the fewest that give the same float: 1.00000012 needs no more
    // than 1.0000001.
    const Case cases[] = {
        {4.0f, "4.0"},        {-1.0f, "-1.0"},       {0.0f, "0.0"},       {-0.0f, "-0.0"},
        {0.1f, "0.1"},        {0.7f, "0.7"},         {28.0f, "28.0"},     {100000.0f, "100000.0"},
        {16777216.0f, "16777216.0"}, {1e-7f, "1e-07"}, {3.4028235e38f, "3.4028235e+38"},
        {1.00000012f, "1.0000001"}, {0.00001f, "0.00001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(json_float_text(c.v), c.text);
    }
    JsonWriter w(false);
    w.begin_array();
    w.number(std::nanf(""));
    w.number(std::numeric_limits<float>::infinity());
    w.end_array();
    // JSON has no form for NaN or infinity, so both are written as null and can't be read back.
    EXPECT_EQ(w.text(), "[null,null]");
}

TEST(JsonWriter, EveryFloatReadsBackToItself) {
    std::mt19937 rng(1234);
    for (int i = 0; i < 200000; ++i) {
        const float f = std::bit_cast<float>(static_cast<uint32_t>(rng()));
        if (!std::isfinite(f)) continue;
        const std::string text = json_float_text(f);
        const auto v = parse(text);
        ASSERT_TRUE(v) << text;
        EXPECT_FALSE(v->is_integer()) << text;
        // Compares bits, since == would take -0.0 and 0.0 for equal.
        ASSERT_EQ(std::bit_cast<uint32_t>(*v->to_f32()), std::bit_cast<uint32_t>(f)) << text;
    }
}

TEST(JsonWriter, StringsEscapeOnlyWhatTheyMust) {
    struct Case {
        std::string in;
        const char* out;
    };
    // The case with a zero byte passes its length, 3, because a plain literal would end at that
    // byte. The literal after \xFF is split because b is a hex digit and would join the escape.
    const Case cases[] = {
        {"plain", "\"plain\""},
        {"q\"b\\", "\"q\\\"b\\\\\""},
        {"\b\t\n\f\r", "\"\\b\\t\\n\\f\\r\""},
        {std::string("\x01\x1f\0", 3), "\"\\u0001\\u001f\\u0000\""},
        {"/ \x7f", "\"/ \x7f\""},
        {"\xC3\xA9\xF0\x9F\x98\x80", "\"\xC3\xA9\xF0\x9F\x98\x80\""},
        // Bytes that are not UTF-8 would make the file unreadable: they become U+FFFD.
        {"a\xFF" "b\xC3", "\"a\xEF\xBF\xBD" "b\xEF\xBF\xBD\""},
    };
    for (const auto& c : cases) {
        JsonWriter w(false);
        w.string(c.in);
        EXPECT_EQ(w.text(), c.out);
        EXPECT_TRUE(parse(w.text()));
    }
}

TEST(JsonWriter, PrettyAndCompactForms) {
    auto write = [](JsonWriter& w) {
        w.begin_object();
        w.key("a");
        w.integer(-3);
        w.key("list");
        w.begin_array();
        w.unsigned_integer(1);
        w.begin_object();
        w.end_object();
        w.begin_array();
        w.end_array();
        w.end_array();
        w.key("o");
        w.begin_object();
        w.key("t");
        w.boolean(true);
        w.key("n");
        w.null();
        w.key("s");
        w.string("x y");
        w.end_object();
        w.end_object();
    };
    JsonWriter pretty(true);
    write(pretty);
    EXPECT_EQ(pretty.text(),
              "{\n"
              "  \"a\": -3,\n"
              "  \"list\": [\n"
              "    1,\n"
              "    {},\n"
              "    []\n"
              "  ],\n"
              "  \"o\": {\n"
              "    \"t\": true,\n"
              "    \"n\": null,\n"
              "    \"s\": \"x y\"\n"
              "  }\n"
              "}");
    JsonWriter compact(false);
    write(compact);
    EXPECT_EQ(compact.text(), R"({"a":-3,"list":[1,{},[]],"o":{"t":true,"n":null,"s":"x y"}})");

    // Embedding the compact text gives the same pretty text, at any depth.
    JsonWriter embedded(true);
    embedded.embed(compact.text());
    EXPECT_EQ(embedded.text(), pretty.text());
    JsonWriter inner(true);
    inner.begin_array();
    // The brackets, comma, colon and escaped quote inside the string are plain text and must cause
    // no line break or indent.
    inner.embed(R"({"k":"a,b:{[\"]}","e":[]})");
    inner.end_array();
    EXPECT_EQ(inner.text(), "[\n  {\n    \"k\": \"a,b:{[\\\"]}\",\n    \"e\": []\n  }\n]");
}

TEST(JsonWriter, GenericValuesRoundTripAndSortKeys) {
    const char* text = R"({"b":[1,-2,1.5,"s",null,false],"a":{"z":18446744073709551615,"y":{}}})";
    const auto v = parse(text);
    ASSERT_TRUE(v);
    JsonWriter w(false);
    w.value(*v);
    EXPECT_EQ(w.text(), text);
    JsonWriter sorted(false);
    // Sorting reaches nested objects, so y comes before z, while array items keep their order.
    sorted.value(*v, true);
    EXPECT_EQ(sorted.text(), R"({"a":{"y":{},"z":18446744073709551615},"b":[1,-2,1.5,"s",null,false]})");
    const auto back = parse(sorted.text());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back->find("b"), *v->find("b"));
}

}  // namespace
}  // namespace bw
