// The help-text reader over a table of small documents, and damaged input.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "app/help/help_rtf.h"
#include "app/help/help_texts.h"
#include "core/base/utf8.h"

namespace bw {
namespace {

// Paragraphs one per line; each run in brackets, its flags before a colon: b bold, i
// italic, @target a link. "[Hello ][b:world]" is a plain run and a bold one.
std::string describe(const std::vector<RichParagraph>& paragraphs) {
    // The line break goes between paragraphs, so a blank paragraph shows as an empty line:
    // "[a]\n\n[b]".
    std::string out;
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        if (i > 0) out += '\n';
        for (const RichRun& r : paragraphs[i]) {
            // The flags come in the fixed order b, i, @target, and a run without flags gets no
            // colon. Expected texts must keep this order, as in "[bi:both]".
            std::string flags = std::string(r.bold ? "b" : "") + (r.italic ? "i" : "") + (r.link ? "@" + *r.link : "");
            out += "[" + (flags.empty() ? "" : flags + ":") + r.text + "]";
        }
    }
    return out;
}

struct Case {
    const char* name;
    const char* rtf;
    const char* expected;
};

const Case kCases[] = {
    {"paragraphs and bold", R"({\rtf1 Hello \b world\b0 !\par Next})", "[Hello ][b:world][!]\n[Next]"},
    {"bold group ends at its brace", R"({\rtf1 {\b bold} plain})", "[b:bold][ plain]"},
    {"italic off with parameter 0", R"({\i on\i0  off})", "[i:on][ off]"},
    {"bold and italic together", R"({\b\i both})", "[bi:both]"},
    {"unicode with one fallback", R"({a\uc1\u8226 ?x})", "[a\u2022x]"},
    {"no fallback after uc0", R"({a\uc0\u8226 ?x})", "[a\u2022?x]"},
    {"two fallback characters", R"({\uc2\u233 ab c})", "[\u00e9 c]"},
    {"fallback may be a hex escape", "{\\uc1\\u8212\\'97 x}", "[\u2014 x]"},
    {"fallback may be a control word", R"({\uc1\u233\b x})", "[\u00e9x]"},
    {"uc is restored at the brace", R"({{\uc0\u233 }\u233 ?})", "[\u00e9\u00e9]"},
    {"negative unicode", R"({\u-4064 ?})", "[\uf020]"},
    {"negative unicode to U+F0B7", R"({\u-3913 ?})", "[\uf0b7]"},
    {"surrogate adds nothing but skips", R"({a\u55357 ?b})", "[ab]"},
    {"code page 1252 quotes", "{\\'93x\\'94}", "[\u201cx\u201d]"},
    {"latin-1 and euro", "{\\'e9\\'E9\\'80\\'81}", "[\u00e9\u00e9\u20ac\u0081]"},
    {"invalid hex uses four characters", "{a\\'zzb}", "[ab]"},
    {"invalid hex still uses a fallback unit", "{\\u233\\'zz?}", "[\u00e9?]"},
    {"escaped specials", R"({\\ \{ \} a\~b\-c\_d})", "[\\ { } a\u00a0bcd]"},
    {"tab becomes a space", R"({a\tab b})", "[a b]"},
    {"line and backslash newline break paragraphs", "{one\\line two\\\nthree\\\rfour}",
     "[one]\n[two]\n[three]\n[four]"},
    {"raw line feeds are ignored", "{one\ntwo\r\nthree}", "[onetwothree]"},
    {"skipped destinations", R"({\rtf1{\fonttbl{\f0 Arial;}}{\colortbl;\red1;}{\stylesheet{x}}{\info{\title T}}text})",
     "[text]"},
    {"more skipped destinations",
     R"({{\listtable a}{\listoverridetable b}{\expandedcolortbl c}{\pict d}{\header e}text})", "[text]"},
    {"ignorable unknown destination", R"({{\*\unknownword hidden}shown})", "[shown]"},
    {"unknown word without star keeps text", R"({{\unknownword kept}})", "[kept]"},
    {"star then a known word is not skipped", R"({{\*\b bold}})", "[b:bold]"},
    {"words are case-sensitive", R"({\B not bold \PAR x})", "[not bold x]"},
    {"hyperlink field",
     R"({\field{\*\fldinst{HYPERLINK "https://example.org/a"}}{\fldrslt here}} after)",
     "[@https://example.org/a:here][ after]"},
    {"hyperlink target trimmed and cut at quote",
     R"({\field{\*\fldinst{ HYPERLINK  ""x"  \\l more}}{\fldrslt{\ul go}}})", "[@x:go]"},
    {"unquoted hyperlink target", R"({\field{\*\fldinst HYPERLINK mailto:a@b.c}{\fldrslt mail}})",
     "[@mailto:a@b.c:mail]"},
    {"field without HYPERLINK gives no link", R"({\field{\*\fldinst PAGE}{\fldrslt 3}})", "[3]"},
    {"empty hyperlink target gives no link", R"({\field{\*\fldinst HYPERLINK ""}{\fldrslt x}})", "[x]"},
    {"no paragraph inside an instruction", R"({\field{\*\fldinst HYPERLINK "a\par b"}{\fldrslt x}})", "[@ab:x]"},
    {"list bullet", R"({{\listtext\tab\uc0\u8226 \tab}Item})", "[\u2022  Item]"},
    {"typed bullet with spaces", "{\\'95   Item\\par \\u8226?\\tab Two}", "[\u2022  Item]\n[\u2022  Two]"},
    {"bullet with a bold rest", R"({{\listtext\tab\uc0\u8226 \tab}{\b Item}})", "[\u2022  ][b:Item]"},
    {"blank paragraphs collapse",
     R"({\par\par first\par\par\par second\par  \tab \par\par})", "[first]\n\n[second]"},
    {"white space only paragraph is blank", R"({a\par \~ \tab \par b})", "[a]\n\n[b]"},
    {"leading white-space runs are dropped", R"({{\b  }{\i  x}})", "[i:x]"},
    {"trailing white space trimmed", "{x \\u8195?\\par y}", "[x]\n[y]"},
    {"raw UTF-8 text", "{Ol\xc3\xa1 \xf0\x9f\x96\x8c}", "[Ol\u00e1 \U0001F58C]"},
    {"invalid UTF-8 becomes U+FFFD", "{a\xff\xc3 b}", "[a\ufffd\ufffd b]"},
    {"overflowing parameter counts as absent", R"({\b99999999999 bold\b0  plain})", "[b:bold][ plain]"},
    {"lone minus counts as absent", R"({\uc- \u233 ?x})", "[\u00e9x]"},
    {"missing u parameter adds nothing", R"({\u ?x})", "[x]"},
    {"backslash at the end", "{abc\\", "[abc]"},
    {"unbalanced braces", "}}a{\\b b}}c{", "[a][b:b][c]"},
    {"hex escape cut at the end", "{a\\'e", "[a]"},
    {"word cut at the end", "{a\\b", "[a]"},
    {"empty input", "", ""},
};

TEST(HelpRtf, ReadsTheTableOfDocuments) {
    // The row's name goes into the failure message, since all rows share this one check.
    for (const Case& c : kCases) EXPECT_EQ(describe(parse_help_rtf(c.rtf)), c.expected) << c.name;
}

// After any input: valid UTF-8, no empty runs, no blank paragraph first, last or twice in a row.
void expect_clean(const std::vector<RichParagraph>& p, const std::string& what) {
    // An empty result is allowed and is tested first, because front() and back() need at least one
    // paragraph.
    ASSERT_TRUE(p.empty() || (!p.front().empty() && !p.back().empty())) << what;
    for (size_t i = 0; i < p.size(); ++i) {
        // A blank paragraph is one without runs; text made only of white space must already have
        // been reduced to that.
        ASSERT_FALSE(i > 0 && p[i].empty() && p[i - 1].empty()) << what;
        for (const RichRun& r : p[i]) {
            ASSERT_FALSE(r.text.empty()) << what;
            std::string round;
            // Decoding and encoding again gives back the same bytes only if the text was valid
            // UTF-8, so a stray byte let through by the reader shows as a difference.
            for (char32_t c : decode_utf8(r.text)) append_utf8(round, c);
            ASSERT_EQ(round, r.text) << what;
        }
    }
}

// The right reading of damaged input is not defined, so the cuts and random bytes are held only to
// the general rules in expect_clean. A crash or an endless loop would show up here as well.
TEST(HelpRtf, DamagedInputNeverBreaksTheReader) {
    // Every cut of a real document, and random bytes drawn mostly from RTF's own alphabet.
    const std::string doc(about_document(Language::Portuguese));
    for (size_t n = 0; n <= doc.size(); n += 7) expect_clean(parse_help_rtf(doc.substr(0, n)), "prefix " + std::to_string(n));
    // The seed is fixed and the engine's sequence is set by the C++ standard. Taking remainders
    // directly, instead of using a library distribution, keeps the inputs the same everywhere, so
    // the round number in a failure identifies its input.
    std::mt19937 rng(1226);
    // The backslash is in here three times, so control words and escapes start more often. The
    // last three bytes are a UTF-8 lead byte, a continuation byte and one that is never valid,
    // which mostly meet in broken combinations.
    const std::string alphabet = "{}\\\\\\'*uc0123456789-bi parlinetabfldinstrsltHYPERLINK\"x \n\xe9\x80\xff";
    for (int round = 0; round < 2000; ++round) {
        // Lengths run from 0 to 199, so empty input turns up too.
        std::string s(rng() % 200, ' ');
        for (char& c : s) c = alphabet[rng() % alphabet.size()];
        expect_clean(parse_help_rtf(s), "random " + std::to_string(round));
    }
    // Deep nesting and a huge fallback count cost only time in proportion to the input.
    expect_clean(parse_help_rtf(std::string(100000, '{') + "x" + std::string(100000, '}')), "deep");
    // The count is the largest 32-bit signed integer, so adding even one to it would overflow. All
    // 100000 letters are swallowed as fallback and the skipping ends with the input, leaving only
    // the é.
    EXPECT_EQ(describe(parse_help_rtf("{\\uc2147483647\\u233 " + std::string(100000, 'x') + "}")), "[\u00e9]");
}

}  // namespace
}  // namespace bw
