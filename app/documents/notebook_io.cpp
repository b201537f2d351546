// Until the notebook reader and writer are in place: every notebook is refused and a
// session lists nothing.
#include "app/documents/notebook_io.h"

#include "core/formats/container_reader.h"

namespace bw {

Result<NotebookLoad> load_notebook_bytes(Document&, std::span<const uint8_t>) { return fail(damaged_file_message()); }

Result<std::vector<uint8_t>> notebook_file_bytes(AppState&, bool) { return fail("formato .bwnb não suportado"); }

std::optional<HistorySaveCount> history_save_count(AppState&) { return std::nullopt; }

Result<std::vector<SessionEntry>> parse_session(std::span<const uint8_t>) { return std::vector<SessionEntry>{}; }

}  // namespace bw
