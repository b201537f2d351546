/*
 * Draws the capture windows afresh each frame with Dear ImGui and leaves every decision to the
 * caller. The countdown and the two overlays only show what they are given: picker state, texture
 * and pointer come in as arguments, and one pair of helpers opens and closes the full-size window
 * they draw in. The app list, menu, message and size windows return the frame's clicks as small
 * values. The menu's checkbox and the size prompt's two options are written straight through
 * references. No window state is kept here, so a window stays up only while its function is called
 * every frame.
 */
#include "app/capture/capture_ui.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "app/settings/fonts.h"
#include "app/settings/ui_text.h"
#include "core/base/tr.h"
#include "imgui.h"

namespace bw {

namespace {

// Focusing this window must not raise it, and it takes no part in keyboard navigation or the saved
// layout, so it behaves as a plain drawing surface.
constexpr ImGuiWindowFlags kFullWindow = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                                         ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoScrollWithMouse;

ImU32 rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { return IM_COL32(r, g, b, a); }

// A window covering the whole of the current context's display, without padding or fill.
RectF begin_full_window(const char* id) {
    // Begin reads the padding, border and rounding, so they are pushed before it. The caller must
    // finish with end_full_window, whose pops match the three style variables and one colour
    // pushed here. The returned rectangle is the display in the context's own units, with its
    // origin at (0, 0).
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(0, 0, 0, 0));
    ImGui::Begin(id, nullptr, kFullWindow);
    return {0, 0, io.DisplaySize.x, io.DisplaySize.y};
}

// Undoes begin_full_window. The count of 3 must follow the number of style variables pushed there,
// or the style stack is left unbalanced for the windows drawn next.
void end_full_window() {
    ImGui::End();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(3);
}

void text_at(ImDrawList* dl, float size, ImVec2 pos, ImU32 col, const std::string& text) {
    dl->AddText(ImGui::GetFont(), size, pos, col, text.c_str());
}

// Measures a single line: no width limit and a wrap width of 0, so only line breaks in the text
// itself add height.
ImVec2 text_size(float size, const std::string& text) {
    return ImGui::GetFont()->CalcTextSizeA(size, FLT_MAX, 0, text.c_str());
}

}  // namespace

void countdown_content(const CountdownFace& face) {
    const RectF p = begin_full_window("brushwright_countdown");
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // The window's own fill is fully transparent, so the corners cut off by the rounding of 24
    // stay undrawn.
    dl->AddRectFilled(ImVec2(p.left, p.top), ImVec2(p.right, p.bottom), rgba(17, 17, 17, 215), 24);
    const std::string digit = std::to_string(face.digit);
    // The strong digit face of its own; the text face (drawn twice, a hair apart, to look
    // strong) only where the atlas lacks it.
    ImFont* digits = countdown_digit_font(*ImGui::GetIO().Fonts);
    ImFont* font = digits ? digits : ImGui::GetFont();
    const ImVec2 sz = font->CalcTextSizeA(face.size, FLT_MAX, 0, digit.c_str());
    // Centres the digit by its measured size, taken with the same font that draws it. On a display
    // 200 wide, a digit 80 wide starts at (0 + 200 - 80) * 0.5 = 60, which leaves 60 on each side.
    const ImVec2 at((p.left + p.right - sz.x) * 0.5f, (p.top + p.bottom - sz.y) * 0.5f);
    dl->AddText(font, face.size, at, rgba(255, 255, 255, 255), digit.c_str());
    if (!digits) dl->AddText(font, face.size, ImVec2(at.x + 1.5f, at.y), rgba(255, 255, 255, 255), digit.c_str());
    end_full_window();
}

void region_overlay_content(const ScreenPicker& picker, void* texture, std::optional<PointF> pointer) {
    const RectF p = begin_full_window("brushwright_region_overlay");
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImVec2 a(p.left, p.top), b(p.right, p.bottom);
    // Without a texture the shade, selection and hint are still drawn, just with no frozen screen
    // under them.
    if (texture) dl->AddImage(texture, a, b);
    const ImU32 shade = rgba(0, 0, 0, 110);
    bool drew_selection = false;
    // Mode 1 is the drag in progress, the state in which drag_start is read. A drag that has no
    // area yet, or has lost its pointer, draws neither shade nor hint and shows the bare frozen
    // screen.
    if (picker.picker_mode == 1 && pointer) {
        const RectF s = drag_rectangle(picker.drag_start, *pointer, p);
        if (s.width() > 0 && s.height() > 0) {
            drew_selection = true;
            // Four bands shade everything but the selection. Top and bottom take the full width,
            // left and right only the selection's height, so no two overlap; the shade is
            // translucent and an overlap would show darker. With an 800 × 600 panel and a
            // selection from (100, 100) to (300, 200), the bands are 800 × 100, 800 × 400, 100 ×
            // 100 and 500 × 100.
            dl->AddRectFilled(a, ImVec2(p.right, s.top), shade);
            dl->AddRectFilled(ImVec2(p.left, s.bottom), b, shade);
            dl->AddRectFilled(ImVec2(p.left, s.top), ImVec2(s.left, s.bottom), shade);
            dl->AddRectFilled(ImVec2(s.right, s.top), ImVec2(p.right, s.bottom), shade);
            dl->AddRect(ImVec2(s.left, s.top), ImVec2(s.right, s.bottom), rgba(255, 255, 255, 255), 0, 0, 1);
            const std::string label =
                selection_size_label(s, p, picker.picker_image.width, picker.picker_image.height);
            // The label sits 22 above the selection, but never higher than 2 below the panel's
            // top. A selection starting at 300 puts it at 278; one starting at 10 would give -12,
            // so it moves to 2 and lies over the selection's edge.
            const ImVec2 at(s.left, std::max(s.top - 22, p.top + 2));
            const ImVec2 sz = text_size(14, label);
            dl->AddRectFilled(ImVec2(at.x - 3, at.y - 3), ImVec2(at.x + sz.x + 3, at.y + sz.y + 3), rgba(0, 0, 0, 180), 3);
            text_at(dl, 14, at, rgba(255, 255, 255, 255), label);
        }
    }
    if (!drew_selection && picker.picker_mode != 1) {
        dl->AddRectFilled(a, b, shade);
        const std::string hint(tr("Arraste para escolher a área a capturar. ESC cancela."));
        const ImVec2 sz = text_size(18, hint);
        const ImVec2 at((p.left + p.right - sz.x) * 0.5f, p.top + 60);
        dl->AddRectFilled(ImVec2(at.x - 10, at.y - 10), ImVec2(at.x + sz.x + 10, at.y + sz.y + 10), rgba(0, 0, 0, 190), 8);
        text_at(dl, 18, at, rgba(255, 255, 255, 255), hint);
    }
    end_full_window();
}

// The caller must pass a pixel that lies inside the image, because it is read directly for the
// swatch and readout. The grid is 21 cells of 12, so 252 wide; the backing leaves a margin of 3
// around it and a strip below for the swatch, readout and hint.
void draw_loupe(const RectF& panel, PointF p, const RgbaImage& image, uint32_t px, uint32_t py) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const PointF o = loupe_origin(panel, p);
    dl->AddRectFilled(ImVec2(o.x - 3, o.y - 3), ImVec2(o.x + 255, o.y + 299), rgba(0, 0, 0, 220), 6);
    for (int j = 0; j < 21; ++j)
        for (int i = 0; i < 21; ++i) {
            const uint32_t c = loupe_cell_colour(image, px, py, i, j);
            const ImVec2 a(o.x + 12.0f * i, o.y + 12.0f * j);
            dl->AddRectFilled(a, ImVec2(a.x + 12, a.y + 12), c);
        }
    // Marks the middle cell: of cells 0 to 20 that is number 10, which starts at 10 * 12 = 120.
    // The black outline lies 2 outside the white one, so the mark shows on light and dark pixels
    // alike.
    const ImVec2 c(o.x + 120, o.y + 120);
    dl->AddRect(c, ImVec2(c.x + 12, c.y + 12), rgba(255, 255, 255, 255), 0, 0, 2);
    dl->AddRect(ImVec2(c.x - 2, c.y - 2), ImVec2(c.x + 14, c.y + 14), rgba(0, 0, 0, 255), 0, 0, 1);
    const uint8_t* px_rgba = image.pixel(px, py);
    const ImVec2 sw(o.x + 4, o.y + 258);
    dl->AddRectFilled(sw, ImVec2(sw.x + 16, sw.y + 16), rgba(px_rgba[0], px_rgba[1], px_rgba[2], px_rgba[3]), 3);
    const std::string readout = rgb_readout(px_rgba[0], px_rgba[1], px_rgba[2]);
    const ImVec2 rs = text_size(12, readout);
    // The swatch is 16 high, so sw.y + 8 is its middle; taking off half the text height lines the
    // readout up with it.
    text_at(dl, 12, ImVec2(o.x + 26, sw.y + 8 - rs.y * 0.5f), rgba(255, 255, 255, 255), readout);
    text_at(dl, 11, ImVec2(o.x + 4, o.y + 286), rgba(200, 200, 200, 255),
            std::string(tr("Clique para pegar. ESC cancela.")));
}

void colour_overlay_content(const ScreenPicker& picker, void* texture, std::optional<PointF> pointer) {
    const RectF p = begin_full_window("brushwright_color_overlay");
    ImDrawList* dl = ImGui::GetWindowDrawList();
    if (texture) dl->AddImage(texture, ImVec2(p.left, p.top), ImVec2(p.right, p.bottom));
    const RgbaImage& img = picker.picker_image;
    if (pointer) {
        // No loupe is drawn when the pointer is over no image pixel, which also keeps draw_loupe's
        // need for a valid pixel.
        if (auto px = pixel_under(p, *pointer, img.width, img.height)) draw_loupe(p, *pointer, img, px->first, px->second);
    }
    end_full_window();
}

AppListOutcome app_list_window(const AppList& list) {
    AppListOutcome out;
    ImGui::SetNextWindowSize(ImVec2(460, 360), ImGuiCond_FirstUseEver);
    // Dear ImGui takes the identity from the part after ###, so a change of language alters the
    // visible title but not the window.
    const std::string title = std::string(tr("Capturar app")) + "###capture_app_list";
    // Begin returns false when there is nothing to draw; the outcome then stays empty, but End
    // must still be called.
    if (ImGui::Begin(title.c_str(), nullptr, ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoCollapse)) {
        ImGui::TextUnformatted(tr("Escolha o app. A captura é feita na hora.").data());
        ImGui::Separator();
        if (list.state == AppList::State::Loading) {
            // A small spinner: three dots turning with the clock.
            const float t = static_cast<float>(ImGui::GetTime());
            ImDrawList* dl = ImGui::GetWindowDrawList();
            const ImVec2 c(ImGui::GetCursorScreenPos().x + 8, ImGui::GetCursorScreenPos().y + 8);
            // A step of 0.785 radians is an eighth of a turn, so i from 0 to 7 goes once round the
            // circle. Opacity climbs from 40 to 40 + 26 * 7 = 222, which makes the last dot lead
            // and the others fade behind it.
            for (int i = 0; i < 8; ++i) {
                const float a = t * 6.0f + i * 0.785f;
                dl->AddCircleFilled(ImVec2(c.x + 6 * std::cos(a), c.y + 6 * std::sin(a)), 1.5f,
                                    IM_COL32(255, 255, 255, 40 + 26 * i));
            }
            // Shapes added to the draw list take no room in the layout, so this reserves the
            // spinner's space before the text beside it.
            ImGui::Dummy(ImVec2(18, 16));
            ImGui::SameLine();
            ImGui::TextUnformatted(tr("Carregando…").data());
        } else {
            // The rows scroll in a child window at most 320 high, and 40 is kept free for the
            // separator and buttons below. With 300 left, the rows get 260.
            ImGui::BeginChild("app_rows", ImVec2(0, std::min(320.0f, ImGui::GetContentRegionAvail().y - 40)));
            for (const AppEntry& e : list.entries) {
                // The window id after ## is not shown but makes each button distinct, so two
                // windows with equal name and size can still be told apart.
                const std::string label = e.name + "   (" + std::to_string(e.width) + "×" + std::to_string(e.height) +
                                          ")##" + std::to_string(e.id);
                if (ImGui::Button(label.c_str(), ImVec2(ImGui::GetContentRegionAvail().x, 26))) out.chosen = e.id;
                // The title is another program's text, so it goes through "%s" and a percent sign
                // in it is not read as a format.
                if (!e.title.empty() && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", e.title.c_str());
            }
            ImGui::EndChild();
        }
        ImGui::Separator();
        if (ImGui::Button(tr("Atualizar lista").data())) out.refresh = true;
        ImGui::SameLine();
        if (ImGui::Button(tr("Cancelar").data())) out.cancel = true;
    }
    ImGui::End();
    return out;
}

CaptureMenuChoice capture_menu_entries(bool busy, bool clip_tool, bool& minimize_on_capture) {
    CaptureMenuChoice out;
    const auto entry = [](std::string_view key) { return ImGui::MenuItem(shortcut_label(key).c_str()); };
    ImGui::BeginDisabled(busy);
    if (entry("Tela cheia  ({cmd}+Shift+S)")) out.start_kind = static_cast<uint32_t>(CaptureKind::FullScreen);
    if (entry("App…  ({cmd}+Shift+A)")) out.open_app_list = true;
    // This entry starts the drag of a rectangle, not CaptureKind::Window; a particular window is
    // chosen through the app list above.
    if (entry("Janela  ({cmd}+Shift+W)")) out.start_kind = static_cast<uint32_t>(CaptureKind::Region);
    ImGui::EndDisabled();
    ImGui::Separator();
    ImGui::Checkbox(tr("Minimizar o Brushwright na tela cheia").data(), &minimize_on_capture);
    ImGui::TextDisabled("%s", tr("Tela cheia: contagem de 3 segundos na tela.").data());
    ImGui::TextDisabled("%s", tr("App: escolha o app e a captura é feita na hora.").data());
    ImGui::TextDisabled("%s", tr("Janela: arraste um retângulo na tela. ESC cancela.").data());
    // Without an area tool on the desktop there is nothing to hand off to.
    ImGui::BeginDisabled(busy || !clip_tool);
    if (entry("Recorte do Windows")) out.start_kind = static_cast<uint32_t>(CaptureKind::ClipTool);
    ImGui::EndDisabled();
    ImGui::TextDisabled("%s", tr("Recorte do Windows: a janela some, escolha a área e ela volta. ESC cancela.").data());
    return out;
}

bool capture_message_window(const std::string& text) {
    bool ok = false;
    const std::string title = std::string(tr("Captura de tela")) + "###capture_message";
    ImGui::SetNextWindowSizeConstraints(ImVec2(420, 0), ImVec2(FLT_MAX, FLT_MAX));
    // Centres the window only when it appears, so the user can move it afterwards.
    ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    if (ImGui::Begin(title.c_str(), nullptr,
                     ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoCollapse)) {
        // The window grows to fit its content, so without a wrap position a long error text would
        // stretch it in one line.
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 520);
        ImGui::TextUnformatted(text.c_str());
        ImGui::PopTextWrapPos();
        ImGui::Dummy(ImVec2(0, 8));
        // The button's width is worked out in advance, as label plus padding on both sides, to
        // push it to the right edge. The max keeps it from starting left of the normal cursor
        // position in a narrow window.
        const float w = ImGui::CalcTextSize(tr("OK").data()).x + ImGui::GetStyle().FramePadding.x * 2;
        ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), ImGui::GetWindowContentRegionMax().x - w));
        ok = ImGui::Button(tr("OK").data());
    }
    ImGui::End();
    return ok;
}

// The checkboxes change the prompt at once, in the frame they are clicked. The caller must keep
// the same prompt from frame to frame and read its options when Apply comes back; None means the
// question is still open.
SizePromptAnswer capture_size_window(CaptureSizePrompt& prompt, uint32_t page_width, uint32_t page_height) {
    SizePromptAnswer answer = SizePromptAnswer::None;
    const std::string title = std::string(tr("Captura maior que a imagem")) + "###capture_size";
    ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    if (ImGui::Begin(title.c_str(), nullptr,
                     ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoCollapse)) {
        ImGui::TextUnformatted(tr_fmt("A captura tem {w}×{h} e a imagem tem {cw}×{ch}.",
                                      {{"w", std::to_string(prompt.capture_width)},
                                       {"h", std::to_string(prompt.capture_height)},
                                       {"cw", std::to_string(page_width)},
                                       {"ch", std::to_string(page_height)}})
                                   .c_str());
        ImGui::TextUnformatted(tr("O que você quer fazer? Pode marcar as duas opções.").data());
        ImGui::Dummy(ImVec2(0, 6));
        ImGui::Checkbox(tr("Enquadrar na tela").data(), &prompt.fit);
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("%s", tr("Ajusta o zoom para a captura caber na janela. O tamanho da imagem não muda.").data());
        ImGui::Checkbox(tr("Aumentar a imagem").data(), &prompt.enlarge);
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("%s",
                              tr("Aumenta a imagem até o tamanho da captura. As outras camadas continuam onde estão.").data());
        ImGui::Dummy(ImVec2(0, 8));
        if (ImGui::Button(tr("Aplicar").data())) answer = SizePromptAnswer::Apply;
        ImGui::SameLine();
        if (ImGui::Button(tr("Deixar como está").data())) answer = SizePromptAnswer::Leave;
    }
    ImGui::End();
    return answer;
}

}  // namespace bw
