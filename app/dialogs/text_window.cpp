/*
 * Draws a read-only window of rich-text paragraphs anew in every ImGui frame and reports whether
 * it stays open. show_text_window places and begins the window, and text_window_body divides its
 * height between a scrolling child and a row of buttons. In the child, each paragraph with text
 * gets a fresh ParagraphFlow, which takes the runs in order and cuts them into pieces placed by
 * measured width. The flow carries its x position from one run to the next, so one line can mix
 * fonts and links. An OK click travels back up through the `ok` reference.
 */
#include "app/dialogs/text_window.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/dialogs/shortcuts_window.h"
#include "app/settings/fonts.h"
#include "app/platform/clipboard.h"
#include "app/platform/open_link.h"
#include "app/settings/ui_text.h"
#include "imgui.h"

namespace bw {
namespace {

// The normal item spacing comes on top of this, since zero spacing is pushed only around
// paragraphs with text.
constexpr float kBlankLineHeight = 6.0f;

// A half-open range of bytes inside a run's text. It owns nothing, so the paragraphs must outlive
// the layout.
struct Span {
    const char* begin;
    const char* end;
    bool empty() const { return begin == end; }
};

// The end of the first code point of a non-empty span.
const char* next_char(const char* p, const char* end) {
    // The loop below steps over UTF-8 continuation bytes (10xxxxxx): "é" is 0xC3 0xA9, so both
    // bytes are passed and a cut never falls inside a character.
    ++p;
    while (p < end && (static_cast<unsigned char>(*p) & 0xC0) == 0x80) ++p;
    return p;
}

// Falls back to ImGui's current font when there is no styled one, so callers can measure with the
// result and push it without a null check.
ImFont* run_text_style(size_t paragraph_index, const RichRun& run) {
    ImFont* f = styled_font(*ImGui::GetIO().Fonts, paragraph_index == 0, run.bold, run.italic);
    return f ? f : ImGui::GetFont();
}

// Takes the font as an argument because a run's font is pushed only inside draw(), after the
// measuring is done.
float width_of(ImFont* font, Span s) { return font->CalcTextSizeA(font->FontSize, FLT_MAX, 0.0f, s.begin, s.end).x; }

// Lays one paragraph out as a row of text pieces that wraps at the available width. Runs
// sit directly against each other; a link run is drawn in the link colour, underlined
// while hovered, and opens its target when clicked.
class ParagraphFlow {
public:
    // The width is read once, before the paragraph's first item, while the cursor still stands at
    // the start of a line.
    ParagraphFlow(size_t index, ImU32 link_colour)
        : index_(index), link_colour_(link_colour), width_(std::max(ImGui::GetContentRegionAvail().x, 1.0f)) {}

    void run(const RichRun& r) {
        font_ = run_text_style(index_, r);
        // Points into the run itself rather than copying the target; null marks plain text.
        link_ = r.link ? &*r.link : nullptr;
        const char* p = r.text.data();
        const char* end = p + r.text.size();
        while (p < end) {
            // One piece: a word and the spaces after it (or the spaces a run starts with).
            const char* word_end = p;
            while (word_end < end && *word_end != ' ') ++word_end;
            const char* piece_end = word_end;
            while (piece_end < end && *piece_end == ' ') ++piece_end;
            // "ab  cd" gives "ab" with two spaces, then "cd" with none. Only ' ' separates words,
            // so a tab stays inside its word.
            piece({p, word_end}, {word_end, piece_end});
            p = piece_end;
        }
    }

private:
    void piece(Span word, Span spaces) {
        // Only the first piece of a run can lack a word. Spaces that open the paragraph are kept,
        // because wrapped_ is still false there.
        if (word.empty()) {
            // Spaces that would start a wrapped line are left out.
            if (x_ > 0 || !wrapped_) draw(spaces);
            return;
        }
        // The spaces after the word are not measured: at x 60 in a width of 100, a word 40 wide
        // still fits and its spaces hang over the edge.
        float w = width_of(font_, word);
        if (x_ > 0 && x_ + w > width_) new_line();
        // A word longer than a whole line is cut where the line ends, one character at least.
        while (x_ == 0 && w > width_) {
            // With a width of 100 and characters 30 wide, a word of eight is drawn as three and
            // three, and the last two leave the loop to be drawn with their spaces.
            const char* cut = next_char(word.begin, word.end);
            while (cut < word.end) {
                const char* next = next_char(cut, word.end);
                if (width_of(font_, {word.begin, next}) > width_) break;
                cut = next;
            }
            draw({word.begin, cut});
            word.begin = cut;
            // Reached when the word's last character is itself wider than the line. Going on to
            // new_line() would put the trailing spaces on a line of their own.
            if (word.empty()) break;
            new_line();
            w = width_of(font_, word);
        }
        // The word and its spaces are neighbours in the same text, so one range covers both.
        draw({word.begin, spaces.end});
    }

    // Moves nothing on screen: the break happens because the next draw() finds x_ at 0 and leaves
    // out SameLine.
    void new_line() {
        x_ = 0;
        wrapped_ = true;
    }

    void draw(Span s) {
        if (s.empty()) return;
        if (x_ > 0) ImGui::SameLine(0.0f, 0.0f);
        ImGui::PushFont(font_);
        if (link_) ImGui::PushStyleColor(ImGuiCol_Text, link_colour_);
        ImGui::TextUnformatted(s.begin, s.end);
        if (link_) {
            ImGui::PopStyleColor();
            // Item queries refer to the piece just submitted, so they must come before any other
            // item. The underline therefore spans the hovered piece, not the whole link.
            if (ImGui::IsItemHovered()) {
                ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
                const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
                ImGui::GetWindowDrawList()->AddLine(ImVec2(a.x, b.y - 1.0f), ImVec2(b.x, b.y - 1.0f), link_colour_);
            }
            if (ImGui::IsItemClicked(ImGuiMouseButton_Left)) {
                const Status opened = platform::open_link(*link_);
                if (!opened) std::fprintf(stderr, "brushwright: %s\n", opened.error().c_str());
            }
        }
        ImGui::PopFont();
        x_ += ImGui::GetItemRectSize().x;
    }

    size_t index_;
    ImU32 link_colour_;
    float width_;
    float x_ = 0;
    bool wrapped_ = false;
    ImFont* font_ = nullptr;
    const std::string* link_ = nullptr;
};

void rich_text_view(const std::vector<RichParagraph>& paragraphs, ImU32 link_colour) {
    const float gap = ImGui::GetStyle().ItemSpacing.y;
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        if (paragraphs[i].empty()) {
            ImGui::Dummy(ImVec2(0.0f, kBlankLineHeight));
            continue;
        }
        // The lines of one paragraph follow each other without the spacing between items.
        ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0.0f, 0.0f));
        ParagraphFlow flow(i, link_colour);
        for (const RichRun& r : paragraphs[i]) flow.run(r);
        ImGui::PopStyleVar();
        // Puts back the spacing that the zero ItemSpacing took away after the paragraph's last
        // line.
        ImGui::SetCursorPosY(ImGui::GetCursorPosY() + gap);
    }
}

void text_window_buttons(std::string_view copy_hint, const std::vector<RichParagraph>& paragraphs, bool& ok) {
    if (ImGui::Button(tr_c("Copiar texto"))) platform::set_clipboard_text(rich_plain_text(paragraphs));
    // The precision argument is needed because a string_view need not end in a null byte; the
    // fixed format also keeps a '%' in the hint literal.
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%.*s", static_cast<int>(copy_hint.size()), copy_hint.data());
    const ImGuiStyle& st = ImGui::GetStyle();
    // Must be measured from the same label that ok_button draws, or the button will not line up
    // with the right edge.
    const float ok_w = ImGui::CalcTextSize(tr_c("   OK   ")).x + 2 * st.FramePadding.x;
    ImGui::SameLine(std::max(ImGui::GetWindowContentRegionMax().x - ok_w, ImGui::GetCursorPosX()));
    if (ok_button()) ok = true;
}

void text_window_body(const std::vector<RichParagraph>& paragraphs, std::string_view copy_hint, ImU32 link_colour,
                      bool& ok) {
    const ImGuiStyle& st = ImGui::GetStyle();
    // Room below the text for the separator and the buttons row.
    const float footer = std::max(40.0f, ImGui::GetFrameHeightWithSpacing() + st.ItemSpacing.y + 1.0f);
    // The minimum wins over the footer: 400 available with a footer of 40 gives 360, but 130
    // available gives 120 and the buttons go below the visible part.
    const float height = std::max(ImGui::GetContentRegionAvail().y - footer, 120.0f);
    // The scroll bar takes its own room beside the text and stays drawn.
    if (ImGui::BeginChild("##text", ImVec2(0.0f, height), false, ImGuiWindowFlags_AlwaysVerticalScrollbar))
        rich_text_view(paragraphs, link_colour);
    // ImGui wants EndChild after every BeginChild, whatever it returned, so this stays outside the
    // `if`.
    ImGui::EndChild();
    ImGui::Separator();
    text_window_buttons(copy_hint, paragraphs, ok);
}

}  // namespace

// A 1920 × 1080 screen gives a maximum of 1880 × 1040 and opens at 560 × 640; 800 × 600 gives 760
// × 560 and opens at 560 × 480.
TextWindowSizes text_window_sizes(float screen_w, float screen_h) {
    TextWindowSizes s;
    s.max_w = std::max(screen_w - 40.0f, 1.0f);
    s.max_h = std::max(screen_h - 40.0f, 1.0f);
    s.first_w = std::min(std::min(screen_w - 40.0f, 560.0f), s.max_w);
    s.first_h = std::min(std::min(0.8f * screen_h, 640.0f), s.max_h);
    // On a screen 30 wide, the min above yields -10; this raises it to 1 so that ImGui never gets
    // a negative size.
    s.first_w = std::max(s.first_w, 1.0f);
    s.first_h = std::max(s.first_h, 1.0f);
    return s;
}

bool show_text_window(std::string_view title, std::string_view id, const std::vector<RichParagraph>& paragraphs,
                      std::string_view copy_hint, ThemeColour link_colour) {
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    const TextWindowSizes s = text_window_sizes(vp->Size.x, vp->Size.y);
    // The pivot of 0.5 centres the window on the point given. FirstUseEver leaves a place the user
    // has chosen alone in later frames.
    ImGui::SetNextWindowPos(ImVec2(vp->Pos.x + vp->Size.x / 2, vp->Pos.y + vp->Size.y / 2), ImGuiCond_FirstUseEver,
                            ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(s.first_w, s.first_h), ImGuiCond_FirstUseEver);
    // The minimum is capped by the maximum, so the two cannot cross on a very small screen.
    ImGui::SetNextWindowSizeConstraints(ImVec2(std::min(200.0f, s.max_w), std::min(160.0f, s.max_h)),
                                        ImVec2(s.max_w, s.max_h));
    // ImGui takes the identity only from "###" onwards, so a title in another language still finds
    // the same window.
    const std::string name = std::string(title) + "###text_window_" + std::string(id);
    bool open = true, ok = false;
    if (ImGui::Begin(name.c_str(), &open, ImGuiWindowFlags_NoCollapse))
        text_window_body(paragraphs, copy_hint, IM_COL32(link_colour.r, link_colour.g, link_colour.b, link_colour.a),
                         ok);
    // Like EndChild, End must run even when Begin returned false for a window that is not visible.
    ImGui::End();
    return open && !ok;
}

}  // namespace bw
