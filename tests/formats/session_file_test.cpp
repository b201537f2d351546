#include "core/formats/session_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace bw {
namespace {

std::optional<std::vector<SessionDoc>> read(const std::string& text) {
    Result<std::vector<SessionDoc>> r =
        read_session(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    if (!r) return std::nullopt;
    return *r;
}

using Docs = std::vector<SessionDoc>;

TEST(SessionFile, ReadsEntriesInTheirTwoForms) {
    struct Case {
        const char* text;
        Docs docs;
    };
    const Case cases[] = {
        {R"({"docs": []})", {}},
        {"{}", {}},
        {"  []  ", {}},
        {R"({"docs": [{"auto": "/d/a.bwnb"}]})", {{"/d/a.bwnb", std::nullopt}}},
        {R"({"docs": [{"original": null, "auto": "/d/a.bwnb"}]})", {{"/d/a.bwnb", std::nullopt}}},
        {R"({"docs": [["/d/a.bwnb", "/home/x.png"], ["/d/b.bwnb"], ["/d/c.bwnb", null]]})",
         {{"/d/a.bwnb", "/home/x.png"}, {"/d/b.bwnb", std::nullopt}, {"/d/c.bwnb", std::nullopt}}},
        {R"([[{"auto": "a", "original": "o"}]])", {{"a", "o"}}},
        // Unknown keys are skipped whatever they hold, at the root and in entries.
        {R"({"v": [[{"x": [1, {"y": null}]}]], "docs": [{"auto": "a", "later": {"k": [[[]]]}}], "z": 1})",
         {{"a", std::nullopt}}},
        // Escapes are decoded: a doubled backslash is one.
        {R"({"docs": [{"auto": "C:\\notes\\a.bwnb", "original": "\u00e9t\u00e9.png"}]})",
         {{"C:\\notes\\a.bwnb", "été.png"}}},
    };
    for (const Case& c : cases) {
        std::optional<Docs> got = read(c.text);
        ASSERT_TRUE(got) << c.text;
        EXPECT_EQ(*got, c.docs) << c.text;
    }
}

TEST(SessionFile, PathsThatAreNotValidTextAreWrittenSoThatTheyAreFoundAgain) {
    const std::string latin1 = "/home/u/caf\xE9 100%.png";  // a name in an old 8-bit encoding
    const Docs docs = {{"/d/Image1.bwnb", latin1}, {"/d/Caf\xE9.bwnb", std::nullopt}, {"/d/a.bwnb", "/h/été.png"}};
    const std::string text = session_json(docs);
    std::optional<Docs> back = read(text);
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(*back, docs) << text;
    // The texts stay readable (the replacement character shows where a byte did not fit);
    // only the names that need it get a byte form.
    EXPECT_NE(text.find("\"original\": \"/home/u/caf\xEF\xBF\xBD 100%.png\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"original_bytes\": \"/home/u/caf%E9 100%25.png\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"auto_bytes\": \"/d/Caf%E9.bwnb\""), std::string::npos) << text;
    EXPECT_EQ(text.find("été.png\",\n      \"original_bytes"), std::string::npos) << text;

    // Files written before the byte forms read as they did; a byte form that cannot be
    // decoded leaves the text; the list form takes no byte forms.
    EXPECT_EQ(read(R"({"docs": [{"auto": "/d/a.bwnb", "original": "/o.png"}]})"), (Docs{{"/d/a.bwnb", "/o.png"}}));
    EXPECT_EQ(read(R"({"docs": [{"auto": "/d/a.bwnb", "auto_bytes": "/d/%E"}]})"), (Docs{{"/d/a.bwnb", std::nullopt}}));
    EXPECT_EQ(read(R"({"docs": [{"auto": "a", "original": null, "original_bytes": "%41"}]})"), (Docs{{"a", std::nullopt}}));
    EXPECT_FALSE(read(R"({"docs": [["a", "b", "c"]]})"));
}

TEST(SessionFile, AnyFaultFailsTheWholeFile) {
    const char* cases[] = {
        R"({"docs": [{"auto": "a"}, {"original": "o"}]})",  // second entry without "auto"
        R"({"docs": [[]]})",
        R"({"docs": [["a", "b", "c"]]})",
        R"({"docs": [null]})",
        R"({"docs": ["a"]})",
        R"({"docs": [{"auto": 5}]})",
        R"({"docs": [{"auto": "a", "original": 3}]})",
        R"({"docs": [{"auto": "a", "auto": "b"}]})",
        R"({"docs": [], "docs": []})",
        R"({"docs": {}})",
        R"({"docs": [{"auto": "a"},]})",
        R"({"docs": []} x)",
        R"({"docs": []}})",
        "",
        "null",
        "[[], 1]",
        "{\"docs\": [{\"auto\": \"\xFF\"}]}",
    };
    for (const char* c : cases) EXPECT_FALSE(read(c)) << c;
}

TEST(SessionFile, NestingIsLimitedExceptUnderUnknownKeys) {
    // Deep values under an unknown key are skipped without recursion, however deep.
    const std::string deep = std::string(1'000'000, '[') + std::string(1'000'000, ']');
    std::optional<Docs> skipped = read(R"({"old": )" + deep + R"(, "docs": [["a"]]})");
    ASSERT_TRUE(skipped);
    EXPECT_EQ(skipped->size(), 1u);

    // Where records are read, deep nesting fails without exhausting the stack.
    EXPECT_FALSE(read(R"({"docs": [[)" + deep + "]]}"));
    EXPECT_FALSE(read(deep));
}

}  // namespace
}  // namespace bw
