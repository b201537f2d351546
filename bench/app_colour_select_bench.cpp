// The Select colour click of the colour dialog on a 4096 × 4096 page, as the user waits for
// it: the match over the layer, the combination with the selection, its outline and the
// undo step.
#include <benchmark/benchmark.h>

#include "app/commands/colour_commands.h"
#include "bench_pictures.h"

namespace bw {
namespace {

void BM_SelectByColourClick_4096(benchmark::State& state) {
    auto app = make_app_state(default_preferences());
    Document& doc = app->doc;
    doc.width = doc.height = 4096;
    Layer layer;
    layer.id = doc.new_layer_id();
    layer.content = PixelContent{SharedPixels(bench::painted_layer(4096, 4096, 5)), std::nullopt, std::nullopt, 0, 0};
    doc.layers.push_back(std::move(layer));
    doc.current_layer = doc.layers[0].id;
    ColourDialogState dialog;
    dialog.select_mode = true;
    dialog.target_colour = {120, 80, 200, 255};
    dialog.tolerance_r = dialog.tolerance_g = dialog.tolerance_b = 40;
    for (auto _ : state) {
        state.PauseTiming();
        doc.selection.reset();
        doc.undo.clear();
        state.ResumeTiming();
        select_by_colour(*app, dialog, 0);
    }
    state.SetItemsProcessed(state.iterations() * int64_t{4096} * 4096);
}
BENCHMARK(BM_SelectByColourClick_4096)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace bw
