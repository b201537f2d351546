// The menus in a headless interface frame: which entries each menu offers under which
// state, their labels with the shortcut filled in, and what a click on them does. Entries
// are found by their label and clicked with the pointer, as the user would.
#include "app/menus/menus.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <string>

#include "app/capture/capture_ui.h"
#include "app/settings/localisation.h"
#include "app/menus/menu_item.h"
#include "app/settings/theme.h"
#include "app/settings/ui_text.h"
#include "drawing_fixtures.h"
#include "headless_ui.h"

namespace bw {
namespace {

using testing::rect_selection;
using testing::state_with_layers;

class Menus : public HeadlessUi {
protected:
    // What the open popup holds; drawn once per frame.
    std::function<void()> contents;
    FrameContext fx;

    // One frame of the open popup; false in the frame after a click closed it.
    // `focus` gives the id of an entry to put the keyboard focus on, so that its rectangle
    // can be read.
    bool frame(const std::function<ImGuiID()>& focus = {}) {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::Begin("host", nullptr, ImGuiWindowFlags_NoDecoration);
        if (!open_) ImGui::OpenPopup("menu");  // again after a click closed it
        ImGui::SetNextWindowPos(ImVec2(20, 20));
        const bool open = open_ = ImGui::BeginPopup("menu");
        if (open) {
            if (focus) ImGui::SetFocusID(focus(), ImGui::GetCurrentWindow());
            contents();
            ImGui::EndPopup();
        }
        ImGui::End();
        ImGui::Render();
        return open;
    }

    // Moves the pointer over the entry labelled `label` (or with the id `id` gives); false
    // when the menu has no such entry.
    bool hover(const char* label) {
        return hover(std::function<ImGuiID()>([label] { return ImGui::GetID(label); }));
    }
    bool hover(const std::function<ImGuiID()>& id) {
        // A menu entry under the pointer takes the focus: the pointer goes away first.
        ImGui::GetIO().MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
        frame();  // a popup opened again takes a frame to settle in its place
        frame(id);
        frame();
        const ImGuiContext& g = *ImGui::GetCurrentContext();
        if (!g.NavIdIsAlive || !g.NavWindow) return false;
        // The focused entry's rectangle, kept relative to where the window's contents start.
        const ImRect r = g.NavWindow->NavRectRel[0];
        const ImVec2 at = g.NavWindow->DC.CursorStartPos;
        ImGui::GetIO().MousePos = ImVec2(at.x + (r.Min.x + r.Max.x) / 2, at.y + (r.Min.y + r.Max.y) / 2);
        frame();
        return true;
    }

    // Whether the entry is drawn and takes clicks.
    enum class Entry { Missing, Disabled, Enabled };
    Entry entry(const char* label) {
        if (!hover(label)) return Entry::Missing;
        return ImGui::GetCurrentContext()->HoveredIdDisabled ? Entry::Disabled : Entry::Enabled;
    }

    // The width of the entry last hovered.
    static float hovered_width() {
        const ImRect r = ImGui::GetCurrentContext()->NavWindow->NavRectRel[0];
        return r.GetWidth();
    }

    // Clicks the entry; returns whether the menu is still open afterwards.
    bool click(const char* label) {
        EXPECT_TRUE(hover(label)) << label;
        return press();
    }
    bool press() {
        ImGuiIO& io = ImGui::GetIO();
        io.MouseDown[0] = true;
        frame();
        io.MouseDown[0] = false;
        frame();
        return frame();
    }

private:
    bool open_ = false;
};

TEST_F(Menus, FileEntriesThatWorkOnThePageNeedOne) {
    contents = [&] { file_menu(*app_, fx); };
    struct Case {
        const char* label;
        bool needs_page;
    };
    const Case cases[] = {
        {"Novo…  (Ctrl+N)", false},        {"Novo pela Área de Transferência  (Ctrl+V)", false},
        {"Abrir…  (Ctrl+O)", false},       {"Fechar", true},
        {"Inserir imagem como camada…", true}, {"Salvar…  (Ctrl+S)", true},
        {"Salvar como…  (Ctrl+Alt+S)", true},  {"Sair  (Ctrl+Q)", false},
    };
    for (const Case& c : cases) EXPECT_EQ(entry(c.label), c.needs_page ? Entry::Disabled : Entry::Enabled) << c.label;
    EXPECT_EQ(entry("Incluir o histórico do Desfazer (.bwnb)"), Entry::Disabled) << "no undo step to save";

    app_ = state_with_layers(40, 30, {{"Fundo", {0, 0, 255, 255}}});
    for (const Case& c : cases) EXPECT_EQ(entry(c.label), Entry::Enabled) << c.label;
    EXPECT_EQ(entry("Recentes"), Entry::Enabled);
}

TEST_F(Menus, LayersEntriesFollowTheSelectedLayer) {
    app_ = state_with_layers(40, 30, {{"Fundo", {0, 0, 255, 255}}, {"Topo", {255, 0, 0, 255}}});
    Document& doc = app_->doc;
    contents = [&] { layers_menu(*app_, fx); };
    const char* needs_layer[] = {"Transformar  (Ctrl+T)", "Duplicar  (Ctrl+J)", "Excluir  (Del)",
                                 "Retirar/Selecionar cor…", "Subir", "Descer", "Mostrar/ocultar"};

    doc.current_layer.reset();
    EXPECT_EQ(entry("Nova Camada Vazia"), Entry::Enabled);
    EXPECT_EQ(entry("Mesclar Abaixo  (Ctrl+E)"), Entry::Disabled);
    for (const char* label : needs_layer) EXPECT_EQ(entry(label), Entry::Disabled) << label;

    doc.current_layer = doc.layers[0].id;
    EXPECT_EQ(entry("Mesclar Abaixo  (Ctrl+E)"), Entry::Disabled) << "nothing below the bottom layer";
    for (const char* label : needs_layer) EXPECT_EQ(entry(label), Entry::Enabled) << label;
    doc.current_layer = doc.layers[1].id;
    EXPECT_EQ(entry("Mesclar Abaixo  (Ctrl+E)"), Entry::Enabled);

    // A new empty layer goes above the current one, takes the next number and the Move tool.
    doc.current_layer = doc.layers[0].id;
    app_->current_tool = Tool::Pen;
    click("Nova Camada Vazia");
    ASSERT_EQ(doc.layers.size(), 3u);
    EXPECT_EQ(doc.layers[1].name, "Camada 1");
    EXPECT_EQ(doc.current_layer, doc.layers[1].id);
    EXPECT_EQ(app_->current_tool, Tool::Move);
    EXPECT_EQ(app_->status_text, "Camada vazia criada.");

    EXPECT_EQ(entry("Nova Camada Vazia"), Entry::Enabled);
    app_ = make_app_state(default_preferences());
    EXPECT_EQ(entry("Nova Camada Vazia"), Entry::Disabled) << "no page";
}

TEST_F(Menus, SelectionEntriesNeedASelectionOrAnEarlierOne) {
    app_ = state_with_layers(40, 30, {{"Fundo", {0, 0, 255, 255}}});
    Document& doc = app_->doc;
    contents = [&] { selection_menu(*app_, fx); };
    // The shortcut stands apart from the label, at the entry's right edge.
    const char* needs_selection[] = {"Inverter", "Modificar…", "Preencher seleção…", "Contornar seleção…",
                                     "Cortar à seleção", "Cancelar seleção"};
    for (const char* label : needs_selection) EXPECT_EQ(entry(label), Entry::Disabled) << label;
    EXPECT_EQ(entry("Selecionar de novo"), Entry::Disabled);
    EXPECT_EQ(entry("Selecionar tudo"), Entry::Enabled);

    doc.selection = rect_selection(40, 30, 5, 5, 20, 20);
    for (const char* label : needs_selection) EXPECT_EQ(entry(label), Entry::Enabled) << label;
    click("Cancelar seleção");
    EXPECT_FALSE(doc.selection);
    EXPECT_EQ(entry("Selecionar de novo"), Entry::Enabled) << "the deselected selection can come back";
    click("Selecionar de novo");
    ASSERT_TRUE(doc.selection);
    EXPECT_EQ(doc.selection->x0, 5);
}

TEST_F(Menus, ViewEntriesAndZoomLevels) {
    contents = [&] { view_menu(*app_, fx); };
    app_->canvas_rect = {{0, 0}, {800, 600}};
    app_->view_zoom = 0.5f;
    app_->view_pan = {100, 50};
    click("Tamanho real  (Ctrl+1)");
    EXPECT_EQ(app_->view_zoom, 1.0f);
    EXPECT_EQ(app_->view_pan.x, -200.0f) << "the page point under the canvas centre stays there";
    EXPECT_EQ(app_->view_pan.y, -200.0f);
    click("Ajustar à janela  (Ctrl+0)");
    EXPECT_TRUE(app_->fit_view);
    EXPECT_EQ(entry("Tela cheia  (Ctrl+F)"), Entry::Enabled);

    contents = [&] { zoom_submenu(*app_); };
    for (const char* label : {"10%", "25%", "50%", "100%", "200%"}) EXPECT_EQ(entry(label), Entry::Enabled) << label;
    click("300%");
    EXPECT_EQ(app_->view_zoom, 3.0f);
    click("10%");
    EXPECT_EQ(app_->view_zoom, 0.1f);
    EXPECT_FALSE(app_->fit_view);
}

TEST_F(Menus, CaptureEntriesWaitWhileACaptureRuns) {
    bool busy = false, minimise = false;
    CaptureMenuChoice choice;
    contents = [&] {
        const CaptureMenuChoice c = capture_menu_entries(busy, true, minimise);
        if (c.start_kind || c.open_app_list) choice = c;
    };
    click("Tela cheia  (Ctrl+Shift+S)");
    EXPECT_EQ(choice.start_kind, 0u);
    choice = {};
    click("Janela  (Ctrl+Shift+W)");
    EXPECT_EQ(choice.start_kind, 2u);
    choice = {};
    click("App…  (Ctrl+Shift+A)");
    EXPECT_TRUE(choice.open_app_list);

    busy = true;
    for (const char* label : {"Tela cheia  (Ctrl+Shift+S)", "App…  (Ctrl+Shift+A)", "Janela  (Ctrl+Shift+W)",
                              "Recorte do Windows"})
        EXPECT_EQ(entry(label), Entry::Disabled) << label;
    click("Minimizar o Brushwright na tela cheia");
    EXPECT_TRUE(minimise) << "the check box stays on offer";
}

TEST_F(Menus, ThemeChoiceAppliesAtOnceAndTheMarkedOneChangesNothing) {
    bool night = true;
    contents = [&] { theme_submenu(night); };
    const ImVec4 night_bg = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
    EXPECT_TRUE(click("Azul-noite")) << "the marked choice keeps the menu open";
    EXPECT_TRUE(night);
    EXPECT_FALSE(click("Clássico")) << "another choice closes it";
    EXPECT_FALSE(night);
    EXPECT_NE(ImGui::GetStyle().Colors[ImGuiCol_WindowBg].x, night_bg.x) << "the classic palette is in effect";
}

TEST_F(Menus, LanguageIsStoredForTheNextStartWithANoticeWhenItDiffers) {
    // The language this run started in is set once per process, by whichever test ran first.
    struct Choice {
        const char *name, *code;
    };
    const Language running = startup_language();
    const Choice same = running == Language::English   ? Choice{"English", "en"}
                        : running == Language::Spanish ? Choice{"Español", "es"}
                                                       : Choice{"Português", "pt"};
    const Choice other = running == Language::Spanish ? Choice{"English", "en"} : Choice{"Español", "es"};
    contents = [&] { language_submenu(*app_, fx); };
    fx.time = 3.0;
    ASSERT_EQ(app_->prefs.language, "pt");
    EXPECT_TRUE(click("Português")) << "the marked language: nothing, the menu stays";
    EXPECT_EQ(app_->status_text, "");
    EXPECT_FALSE(click(other.name));
    EXPECT_EQ(app_->prefs.language, other.code);
    EXPECT_EQ(app_->status_text, tr("Reinicie o Brushwright para aplicar o novo idioma."));
    EXPECT_EQ(app_->status_time, 3.0);
    app_->status_text.clear();
    click(same.name);
    EXPECT_EQ(app_->prefs.language, same.code);
    EXPECT_EQ(app_->status_text, "") << "back to the language the program runs in: no notice";
}

TEST_F(Menus, HelpEntriesOpenTheirWindowsAndRecentFilesListThePaths) {
    contents = [&] { help_menu(*app_, fx); };
    click("Atalhos…");
    click("O que há de novo…");
    click("Sobre…");
    EXPECT_TRUE(app_->shortcuts_open && app_->whats_new_open && app_->about_open);

    contents = [&] { recent_files_submenu(*app_, fx); };
    EXPECT_EQ(entry("(nenhum)"), Entry::Missing) << "a plain label, not an entry";
}

TEST_F(Menus, RecentFilesShowTheWholePathAndAMissingFileStaysListed) {
    // "##" would end a Dear ImGui label: a path holding it must still show whole.
    const std::string gone = BW_BINARY_DIR "/no such folder/a##b.png";
    app_->prefs.recent = {gone, BW_BINARY_DIR "/c.png"};
    contents = [&] { recent_files_submenu(*app_, fx); };
    const auto row = [](int i) {
        return std::function<ImGuiID()>([i] {
            ImGui::PushID(i);
            const ImGuiID id = ImGui::GetID("##recent");
            ImGui::PopID();
            return id;
        });
    };
    ASSERT_TRUE(hover(row(0)));
    EXPECT_GE(hovered_width(), ImGui::CalcTextSize(gone.c_str(), nullptr, false).x);
    EXPECT_FALSE(press());
    EXPECT_EQ(app_->status_text.rfind("Erro ao abrir", 0), 0u) << app_->status_text;
    EXPECT_EQ(app_->prefs.recent.front(), gone);
    EXPECT_EQ(app_->prefs.recent.size(), 2u);
}

TEST_F(Menus, AShortcutStandsBesideItsLabelAndADisabledEntryTakesNoClick) {
    int clicks = 0;
    bool enabled = false;
    contents = [&] {
        if (menu_item_with_shortcut(kCommandKeyName, enabled, "Inverter", "+Shift+I")) ++clicks;
        if (menu_item_with_shortcut(kCommandKeyName, true, "Modificar…", "")) ++clicks;
    };
    click("Inverter");
    EXPECT_EQ(clicks, 0);
    enabled = true;
    click("Inverter");
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace bw
