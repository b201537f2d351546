// The menu bar's eight menus. The bar calls a menu's contents only in a frame in which its
// popup is open, inside that popup. Shortcut keys are handled by the keyboard shortcuts,
// never here: the labels only show them.
#pragma once

#include "app/state/app_state.h"
#include "app/platform/frame_context.h"

namespace bw {

// The bar itself: "Arquivo", "Editar", "Imagem", "Seleção", "Camadas", "Ver", "Capturar",
// "Ajuda", always all eight, in that order. Call inside Dear ImGui's menu bar.
void menu_bar(AppState& app, FrameContext& fx);

void file_menu(AppState& app, FrameContext& fx);
void edit_menu(AppState& app, FrameContext& fx);
void image_menu(AppState& app, FrameContext& fx);
void selection_menu(AppState& app, FrameContext& fx);
void layers_menu(AppState& app, FrameContext& fx);
void view_menu(AppState& app, FrameContext& fx);
void capture_menu(AppState& app, FrameContext& fx);
void help_menu(AppState& app, FrameContext& fx);

// The "Recentes" submenu's contents: one entry per recent file, or "(nenhum)".
void recent_files_submenu(AppState& app, FrameContext& fx);

// The "Zoom" submenu's contents: 10% to 300%, each about the canvas centre.
void zoom_submenu(AppState& app);

// The "Tema" submenu's contents: night blue or classic, applied at once.
void theme_submenu(bool& night_theme);

// The "Idioma" submenu's contents: the language for the next start.
void language_submenu(AppState& app, FrameContext& fx);

}  // namespace bw
