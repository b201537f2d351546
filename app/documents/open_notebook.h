// The notebook branch of opening a file: the ".bwnb" is read whole and loaded into a fresh
// document before any tab changes, so a file that cannot be read leaves every tab as it was.
#pragma once

#include <filesystem>

#include "app/state/app_state.h"

namespace bw {

// Opens the notebook in a new tab (the empty start document is reused) and returns true, or
// reports "Erro ao abrir: {e}", changes nothing and returns false.
bool open_notebook(AppState& app, const std::filesystem::path& path, double now);

}  // namespace bw
