// Drives side-panel code headless: each frame draws `draw` into a plain 360-point window at
// the top left, as the side panel does. Tests read what a frame showed as text (Dear ImGui's
// own text log: labels, values, check boxes, hover texts) and press widgets with the mouse
// at the rectangle the navigation code records for the widget's identity.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <variant>

#include "headless_ui.h"

namespace bw {

class PanelDriver : public HeadlessUi {
protected:
    // One step of a widget's identity: a label, an integer or a pointer pushed as an ID.
    using IdPart = std::variant<const char*, int, const void*>;

    void SetUp() override {
        HeadlessUi::SetUp();
        ImGuiIO& io = ImGui::GetIO();
        io.SetClipboardTextFn = [](void* self, const char* text) { static_cast<PanelDriver*>(self)->log_ = text; };
        io.ClipboardUserData = this;
        io.KeyMap[ImGuiKey_A] = 'A';
        io.KeyMap[ImGuiKey_Backspace] = 8;
        io.KeyMap[ImGuiKey_Enter] = 13;
    }

    // One frame; with `log`, the texts it showed go to `log_`.
    void frame(bool log = false) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = mouse_;
        io.MouseDown[0] = down_;
        ImGui::NewFrame();
        if (focus_) ImGui::SetFocusID(focus_, window());
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(360, 1000));
        ImGui::Begin("panel", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
        if (log) ImGui::LogToClipboard();
        ImGui::PushItemWidth(120.0f);
        draw();
        ImGui::PopItemWidth();
        if (log) ImGui::LogFinish();
        ImGui::End();
        ImGui::Render();
    }

    // The texts of one frame, line by line as laid out.
    std::string shown() {
        log_.clear();
        frame(true);
        return log_;
    }
    bool shows(const char* text) { return shown().find(text) != std::string::npos; }

    // The identity of a widget of the panel's window, given the IDs pushed above it.
    ImGuiID id(std::initializer_list<IdPart> path) {
        frame();  // the window exists from its first frame on
        ImGuiID seed = window()->ID;
        for (const IdPart& p : path) {
            if (const auto* s = std::get_if<const char*>(&p)) seed = ImHashStr(*s, 0, seed);
            if (const auto* n = std::get_if<int>(&p)) seed = ImHashData(n, sizeof(int), seed);
            if (const auto* v = std::get_if<const void*>(&p)) seed = ImHashData(v, sizeof(void*), seed);
        }
        return seed;
    }

    // The widget's rectangle in the last frame; fails the test when it was not drawn.
    ImRect rect(ImGuiID widget) {
        focus_ = widget;
        frame();
        focus_ = 0;
        EXPECT_EQ(GImGui->NavId, widget) << "the widget was not drawn";
        // Kept relative to where the window's contents start.
        const ImGuiWindow* w = window();
        const ImRect r = w->NavRectRel[0];
        const ImVec2 o = w->DC.CursorStartPos;
        return ImRect(ImVec2(r.Min.x + o.x, r.Min.y + o.y), ImVec2(r.Max.x + o.x, r.Max.y + o.y));
    }
    ImVec2 at(ImGuiID widget, float fx = 0.5f, float fy = 0.5f) {
        const ImRect r = rect(widget);
        return ImVec2(r.Min.x + (r.Max.x - r.Min.x) * fx, r.Min.y + (r.Max.y - r.Min.y) * fy);
    }

    // Moves the pointer to `p` in one frame and presses the button in the next.
    void press(ImVec2 p) {
        mouse_ = p;
        frame();
        down_ = true;
        frame();
    }
    void click(ImVec2 p) {
        press(p);
        down_ = false;
        frame();
    }
    void click(ImGuiID widget) { click(at(widget)); }
    // The texts of the frame in which the click is released.
    std::string click_and_show(ImGuiID widget) {
        press(at(widget));
        down_ = false;
        return shown();
    }

    // Presses at `from`, moves to `to` in four frames and lets go.
    void drag(ImVec2 from, ImVec2 to) {
        press(from);
        for (int i = 1; i <= 4; ++i) {
            mouse_ = ImVec2(from.x + (to.x - from.x) * static_cast<float>(i) / 4,
                            from.y + (to.y - from.y) * static_cast<float>(i) / 4);
            frame();
        }
        down_ = false;
        frame();
    }

    // Clicks the text field, replaces its text with `text` and moves the pointer away.
    void retype(ImGuiID field, const char* text) {
        click(field);
        ImGuiIO& io = ImGui::GetIO();
        io.KeyCtrl = true;
        io.KeysDown['A'] = true;
        frame();
        io.KeyCtrl = false;
        io.KeysDown['A'] = false;
        if (*text) {
            io.AddInputCharactersUTF8(text);
        } else {
            io.KeysDown[8] = true;
            frame();
            io.KeysDown[8] = false;
        }
        frame();
    }

    static ImGuiWindow* window() { return ImGui::FindWindowByName("panel"); }

    std::function<void()> draw = [] {};
    std::string log_;
    ImVec2 mouse_{-100, -100};
    bool down_ = false;
    ImGuiID focus_ = 0;
};

}  // namespace bw
