#include "app/documents/history_count.h"

#include "app/documents/notebook_io.h"
#include "core/base/tr.h"

namespace bw {
namespace {

bool same_key(const HistoryCount& c, const Document& doc) {
    return c.revision == doc.revision && c.undo_len == doc.undo.size() && c.redo_len == doc.redo.size();
}

void bring_up_to_date(AppState& app) {
    const Document& doc = app.doc;
    if (app.files.history_count_cache && same_key(*app.files.history_count_cache, doc)) return;
    const std::optional<HistorySaveCount> count = history_save_count(app);
    if (!count) {
        app.files.history_count_cache.reset();
        return;
    }
    app.files.history_count_cache = HistoryCount{doc.revision, doc.undo.size(), doc.redo.size(), count->saved, count->total};
}

}  // namespace

HistoryCountText history_count_text(AppState& app, bool just_ticked) {
    const Document& doc = app.doc;
    if (doc.undo.empty() && doc.redo.empty()) {
        app.include_undo_history = false;
        return {std::string(tr("Não há passos de desfazer para salvar.")), HistoryCountText::Tone::Weak};
    }
    if (just_ticked) {
        app.files.history_fit_notice = false;
        bring_up_to_date(app);
    } else if (app.include_undo_history) {
        bring_up_to_date(app);
    } else if (!app.files.history_count_cache || !same_key(*app.files.history_count_cache, doc)) {
        return {};
    }
    if (!app.files.history_count_cache) return {};
    const uint64_t saved = app.files.history_count_cache->saved, total = app.files.history_count_cache->total;
    const std::string no_step = std::string(tr("Não é possível salvar nenhum passo devido ao limite de tamanho"));
    if (saved == 0) {
        if (app.include_undo_history) {
            app.include_undo_history = false;
            app.files.history_fit_notice = true;
        }
        if (app.files.history_fit_notice) return {no_step, HistoryCountText::Tone::Bad};
        return {};
    }
    if (!app.include_undo_history) return {};
    const uint64_t dropped = total - saved;
    if (dropped == 0) {
        if (saved == 1) return {std::string(tr("1 passo de desfazer será salvo")), HistoryCountText::Tone::Good};
        return {tr_fmt("{n} passos de desfazer serão salvos", {{"n", std::to_string(saved)}}), HistoryCountText::Tone::Good};
    }
    if (dropped == 1)
        return {std::string(tr("1 passo de desfazer mais antigo será perdido porque excede o limite de tamanho")),
                HistoryCountText::Tone::Bad};
    return {tr_fmt("{n} passos de desfazer mais antigos serão perdidos porque excedem o limite de tamanho",
                   {{"n", std::to_string(dropped)}}),
            HistoryCountText::Tone::Bad};
}

}  // namespace bw
