// Saves a growing notebook to the path given, again and again, until it is killed: the
// subject of the crash test of the atomic file replacement.
#include <cstdio>
#include <cstdlib>

#include "core/formats/atomic_file.h"
#include "core/formats/notebook_writer.h"
#include "core/formats/save_snapshot.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    bw::Document doc;
    doc.width = 256;
    doc.height = 256;
    bw::SaveCache cache = bw::new_save_cache();
    for (uint32_t round = 0;; ++round) {
        // Every round adds a layer of fresh pixels, so every save has new content to write.
        bw::PixelBuffer pixels(64, 64);
        for (size_t i = 0; i < pixels.data.size(); ++i) pixels.data[i] = uint8_t(i * 31 + round * 7);
        bw::Layer layer;
        layer.name = "Camada " + std::to_string(round + 1);
        layer.id = doc.new_layer_id();
        layer.content = bw::PixelContent{bw::SharedPixels(std::move(pixels)), std::nullopt, std::nullopt,
                                         int32_t(round % 192), int32_t(round % 192)};
        doc.layers.push_back(std::move(layer));
        ++doc.revision;
        bw::Result<std::vector<uint8_t>> bytes = bw::write_notebook_container(bw::make_save_snapshot(doc, {}), cache);
        if (!bytes) return 3;
        if (bw::Status s = bw::write_file_atomically(argv[1], *bytes); !s) {
            std::fprintf(stderr, "%s\n", s.error().c_str());
            return 4;
        }
    }
}
