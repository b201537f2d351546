/*
 * Turns RTF text into paragraphs of styled runs. `Reader` goes through the input once and sends
 * braces, control codes and plain characters to their handlers, which change the current style or
 * add a character to the output. An opening brace saves the style and the closing one brings it
 * back, while a link's target passes from one group to the next through `instruction_`.
 * `parse_help_rtf` then trims the paragraphs and thins out the blank ones.
 */
#include "app/help/help_rtf.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "core/base/ascii.h"
#include "core/base/utf8.h"

namespace bw {
namespace {

// Windows-1252 for 0x80..0x9F; the five bytes it leaves undefined keep their own value.
constexpr std::array<char16_t, 32> kCp1252High{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Outside 0x80..0x9F a Windows-1252 byte equals its Unicode code point, so 0xE9 stays U+00E9.
char32_t cp1252_char(uint8_t b) { return b >= 0x80 && b <= 0x9F ? kCp1252High[b - 0x80] : b; }

// Byte length of the white space at the start of `s` (invalid bytes count as text).
size_t leading_space(std::string_view s) {
    size_t pos = 0;
    while (pos < s.size()) {
        // A probe position: `pos` moves only once the character is known to be white space.
        size_t next = pos;
        if (!is_white_space(next_code_point(s, next))) break;
        pos = next;
    }
    return pos;
}

// Byte length of `s` without the white space at its end.
size_t without_trailing_space(std::string_view s) {
    // Scans forwards, since UTF-8 is decoded from the start of a character; `end` stays just after
    // the last character that is not a space, so "ab  " gives 2.
    size_t end = 0, pos = 0;
    while (pos < s.size()) {
        const char32_t c = next_code_point(s, pos);
        if (!is_white_space(c)) end = pos;
    }
    return end;
}

bool all_space(std::string_view s) { return leading_space(s) == s.size(); }

// The link target of a field instruction: the first quoted or bare word after HYPERLINK.
std::optional<std::string> hyperlink_target(std::string_view instruction) {
    constexpr std::string_view kWord = "HYPERLINK";
    std::string_view s = trim_white_space(instruction);
    if (!s.starts_with(kWord)) return std::nullopt;
    s = trim_white_space(s.substr(kWord.size()));
    while (!s.empty() && s.front() == '"') s.remove_prefix(1);
    // Without a closing quote `find` gives npos and the whole rest is taken. An empty target
    // counts as no link.
    s = trim_white_space(s.substr(0, s.find('"')));
    if (s.empty()) return std::nullopt;
    return std::string(s);
}

class Reader {
public:
    // Starts with one empty paragraph, so there is a place for text that comes before any
    // paragraph mark.
    explicit Reader(std::string_view in) : in_(in) { out_.emplace_back(); }

    // Moves the result out, so a reader can be used only once; hence the call on a temporary.
    std::vector<RichParagraph> read() && {
        while (pos_ < in_.size()) step();
        return std::move(out_);
    }

private:
    // The state a group restores when it closes. `skip_`, `ignorable_` and `instruction_` are left
    // out on purpose of this set: they carry on across braces or are reset elsewhere.
    struct Saved {
        std::optional<std::string> link;
        int32_t uc;
        bool bold, italic;
        RichDestination destination;
    };

    void step() {
        const char c = in_[pos_];
        switch (c) {
            case '{':
                ++pos_;
                stack_.push_back(Saved{style_.link, uc_, style_.bold, style_.italic, style_.destination});
                // The mark set by \* concerns the group it stands in, so a new group starts
                // without it.
                ignorable_ = false;
                return;
            case '}':
                ++pos_;
                // A closing brace without a partner is ignored.
                if (stack_.empty()) return;
                style_.link = std::move(stack_.back().link);
                uc_ = stack_.back().uc;
                style_.bold = stack_.back().bold;
                style_.italic = stack_.back().italic;
                style_.destination = stack_.back().destination;
                stack_.pop_back();
                return;
            case '\n':
            case '\r':
                // Bare line breaks in the source are layout, not text; they also use up no
                // fallback unit.
                ++pos_;
                return;
            case '\\':
                if (pos_ + 1 >= in_.size()) {
                    pos_ = in_.size();
                    return;
                }
                if (is_ascii_letter(in_[pos_ + 1]))
                    control_word();
                else
                    control_symbol();
                return;
            default: {
                // The character is read before the fallback test, so the position moves on whether
                // it is kept or dropped.
                const char32_t cp = next_code_point(in_, pos_);
                if (!take_fallback()) add(cp);
            }
        }
    }

    // True when this character is a fallback unit of the last \u, which uses it up.
    bool take_fallback() {
        if (skip_ == 0) return false;
        --skip_;
        return true;
    }

    void add(char32_t cp) {
        // A NUL would cut the text short wherever it is handed on as a C string.
        if (cp == 0) return;
        append_rich_char(out_, style_, instruction_, cp);
    }

    void new_paragraph() {
        // A paragraph mark inside a skipped table or a field instruction must not break the
        // visible text.
        if (style_.destination == RichDestination::Normal) out_.emplace_back();
    }

    void control_symbol() {
        const char s = in_[pos_ + 1];
        pos_ += 2;
        switch (s) {
            case '\n':
            case '\r':
                new_paragraph();
                return;
            case '\'': {
                // The two digits are used up even when they are not hexadecimal.
                const int hi = pos_ < in_.size() ? hex_digit_value(in_[pos_]) : -1;
                const int lo = pos_ + 1 < in_.size() ? hex_digit_value(in_[pos_ + 1]) : -1;
                pos_ = std::min(pos_ + 2, in_.size());
                // The whole \'hh counts as one fallback unit, so it is tested only after both
                // digits are passed.
                if (take_fallback()) return;
                if (hi >= 0 && lo >= 0) add(cp1252_char(static_cast<uint8_t>(hi * 16 + lo)));
                return;
            }
            case '*':
                ignorable_ = true;
                return;
            case '-':
            case '_':
                return;
            case '~':
                add(U'\u00A0');
                return;
            default:
                // Control symbols are ASCII; anything else is read as the character it starts.
                pos_ -= 1;
                add(next_code_point(in_, pos_));
        }
    }

    // Reads a backslash, letters, an optional signed number and one optional space: "\b0 x" gives
    // the name "b", the parameter 0 and leaves "x" as text.
    void control_word() {
        ++pos_;
        const size_t name_start = pos_;
        while (pos_ < in_.size() && is_ascii_letter(in_[pos_])) ++pos_;
        const std::string_view name = in_.substr(name_start, pos_ - name_start);

        std::optional<int32_t> param;
        if (pos_ < in_.size() && (in_[pos_] == '-' || is_ascii_digit(in_[pos_]))) {
            const bool negative = in_[pos_] == '-';
            const size_t digits_start = pos_ + (negative ? 1 : 0);
            pos_ = digits_start;
            int64_t value = 0;
            bool overflow = false;
            while (pos_ < in_.size() && is_ascii_digit(in_[pos_])) {
                if (!overflow) {
                    value = value * 10 + (in_[pos_] - '0');
                    // Stops adding up beyond 2147483648, which is still let through because its
                    // negative fits in 32 bits. The remaining digits are passed over, so they do
                    // not show up as text.
                    overflow = value > int64_t{std::numeric_limits<int32_t>::max()} + 1;
                }
                ++pos_;
            }
            if (negative) value = -value;
            // A lone minus sign or a number out of range leaves `param` empty, and the word then
            // acts as if it had none.
            if (pos_ > digits_start && !overflow && value >= std::numeric_limits<int32_t>::min() &&
                value <= std::numeric_limits<int32_t>::max())
                param = static_cast<int32_t>(value);
        }
        // Only one space belongs to the control word; a second one is text.
        if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;

        const bool ignorable = ignorable_;
        ignorable_ = false;
        // A control word in fallback position is used up as one unit and has no effect.
        if (take_fallback()) return;
        act(name, param, ignorable);
    }

    void act(std::string_view name, std::optional<int32_t> param, bool ignorable) {
        if (name == "u") {
            int64_t v = param.value_or(0);
            // RTF writes this number as signed 16-bit, so values from 32768 up arrive negative:
            // -3913 becomes 61623.
            if (v < 0) v += 65536;
            const bool scalar = v >= 0 && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF);
            if (scalar) add(static_cast<char32_t>(v));
            skip_ = uc_;
        } else if (name == "uc") {
            // A missing count means 1, and a negative one is taken as 0.
            uc_ = param ? std::max<int32_t>(*param, 0) : 1;
        } else if (name == "b") {
            // The bare word switches bold on, and a parameter of 0 switches it off.
            style_.bold = param.value_or(1) != 0;
        } else if (name == "i") {
            style_.italic = param.value_or(1) != 0;
        } else if (name == "par" || name == "line") {
            new_paragraph();
        } else if (name == "tab") {
            add(U'\t');
        } else if (name == "fldinst") {
            style_.destination = RichDestination::FieldInstruction;
            // Emptied so that an earlier field's instruction does not run into this one.
            instruction_.clear();
        } else if (name == "fldrslt") {
            style_.destination = RichDestination::Normal;
            // The instruction's group has closed by now, but its text is still in `instruction_`.
            // The link is part of the group's style, so it ends with the result's closing brace.
            style_.link = hyperlink_target(instruction_);
        } else if (name == "fonttbl" || name == "colortbl" || name == "expandedcolortbl" || name == "stylesheet" ||
                   name == "listtable" || name == "listoverridetable" || name == "info" || name == "pict" ||
                   name == "header") {
            style_.destination = RichDestination::Skip;
        } else if (ignorable) {
            // Tested last, so words handled above work with or without \*; an unknown word without
            // \* is ignored and its group's text is kept.
            style_.destination = RichDestination::Skip;
        }
    }

    std::string_view in_;
    size_t pos_ = 0;
    std::vector<RichParagraph> out_;
    RichStyle style_;
    int32_t uc_ = 1;
    int64_t skip_ = 0;
    bool ignorable_ = false;
    std::string instruction_;
    std::vector<Saved> stack_;
};

// Trims the paragraph's ends and normalises a leading bullet; true when runs are left.
bool clean_paragraph(RichParagraph& p) {
    for (RichRun& r : p)
        for (char& c : r.text)
            if (c == '\t') c = ' ';
    // Blank runs at the front go first, so that the first run left holds the text, and perhaps the
    // bullet, that opens the paragraph.
    size_t first = 0;
    while (first < p.size() && all_space(p[first].text)) ++first;
    p.erase(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(first));
    if (p.empty()) return false;
    std::string& head = p.front().text;
    head.erase(0, leading_space(head));
    constexpr std::string_view kBullet = "\u2022";
    if (std::string_view(head).starts_with(kBullet)) {
        const std::string_view rest = std::string_view(head).substr(kBullet.size());
        // Any spacing after the bullet becomes two spaces. `rest` points into `head`, so the new
        // string is complete before it is assigned.
        head = std::string(kBullet) + "  " + std::string(rest.substr(leading_space(rest)));
    }
    std::string& tail = p.back().text;
    tail.resize(without_trailing_space(tail));
    // Trimming can leave a run empty, so the empty ones are removed before the final test.
    std::erase_if(p, [](const RichRun& r) { return r.text.empty(); });
    return !p.empty();
}

}  // namespace

// Blank paragraphs at the start and end are dropped, and several in a row become one: blank, A,
// blank, blank, B, blank gives A, blank, B. Input without visible text gives an empty list.
std::vector<RichParagraph> parse_help_rtf(std::string_view rtf) {
    std::vector<RichParagraph> read = Reader(rtf).read();
    std::vector<RichParagraph> out;
    out.reserve(read.size());
    for (RichParagraph& p : read) {
        if (clean_paragraph(p))
            out.push_back(std::move(p));
        else if (!out.empty() && !out.back().empty())
            out.emplace_back();
    }
    while (!out.empty() && out.back().empty()) out.pop_back();
    return out;
}

}  // namespace bw
