// The File menu's report of how much of the undo history the next notebook save keeps within
// its 2 MiB budget of new data, and the check box it switches off when nothing fits.
#include "app/documents/history_count.h"

#include <gtest/gtest.h>

#include <random>

#include "core/model/undo_history.h"
#include "drawing_fixtures.h"

namespace bw {
namespace {

using testing::state_with_layers;
using Tone = HistoryCountText::Tone;

// The page's only layer takes new pixels after an undo step: a solid colour, or noise of
// `w` × `h` (which no PNG encoder can shrink) that makes the step hold megabytes.
void edit(AppState& app, uint8_t shade, uint32_t noise_w = 0, uint32_t noise_h = 0) {
    push_undo_snapshot(app.doc);
    PixelContent& px = *app.doc.layers[0].pixels();
    PixelBuffer b(noise_w ? noise_w : app.doc.width, noise_h ? noise_h : app.doc.height);
    std::mt19937 random(shade);
    for (size_t i = 0; i < b.data.size(); ++i) b.data[i] = noise_w ? static_cast<uint8_t>(random()) : shade;
    px.pixels = SharedPixels(std::move(b));
}

std::unique_ptr<AppState> page() { return state_with_layers(16, 8, {{"Fundo", {0, 0, 255, 255}}}); }

TEST(HistoryCount, CountsTheStepsThatFit) {
    auto app = page();
    const HistoryCountText none = history_count_text(*app, false);
    EXPECT_EQ(none.text, "Não há passos de desfazer para salvar.");
    EXPECT_EQ(none.tone, Tone::Weak);

    edit(*app, 10);
    EXPECT_EQ(history_count_text(*app, false).text, "") << "unticked and never counted: no text";
    app->include_undo_history = true;
    HistoryCountText t = history_count_text(*app, true);
    EXPECT_EQ(t.text, "1 passo de desfazer será salvo");
    EXPECT_EQ(t.tone, Tone::Good);
    for (uint8_t shade = 11; shade < 80; ++shade) edit(*app, shade);
    t = history_count_text(*app, false);
    EXPECT_EQ(t.text, "60 passos de desfazer serão salvos") << "the save takes the 60 newest steps at most";

    app->include_undo_history = false;
    EXPECT_EQ(history_count_text(*app, false).text, "") << "unticked: no text";
}

TEST(HistoryCount, StepsOverTheBudgetAreReported) {
    // The second step holds a picture of 2.56 MB that the current layers do not share: it and
    // every older step are dropped.
    auto app = page();
    edit(*app, 0, 800, 800);
    edit(*app, 20);
    edit(*app, 30);
    app->include_undo_history = true;
    HistoryCountText t = history_count_text(*app, true);
    EXPECT_EQ(t.text, "2 passos de desfazer mais antigos serão perdidos porque excedem o limite de tamanho");
    EXPECT_EQ(t.tone, Tone::Bad);
    app->doc.undo.erase(app->doc.undo.begin());
    EXPECT_EQ(history_count_text(*app, false).text,
              "1 passo de desfazer mais antigo será perdido porque excede o limite de tamanho");
    EXPECT_TRUE(app->include_undo_history);

    // Only that step left: nothing fits, so the box goes off and says so until the document
    // changes.
    app->doc.undo.pop_back();
    t = history_count_text(*app, false);
    EXPECT_EQ(t.text, "Não é possível salvar nenhum passo devido ao limite de tamanho");
    EXPECT_EQ(t.tone, Tone::Bad);
    EXPECT_FALSE(app->include_undo_history);
    EXPECT_EQ(history_count_text(*app, false).text, t.text) << "still shown in the next frame";
    ++app->doc.revision;
    EXPECT_EQ(history_count_text(*app, false).text, "") << "a change makes the count stale";
}

}  // namespace
}  // namespace bw
