// Opens the notebook file given, as the program does, and says how it went by its exit code:
// 0 opened with its history, 1 opened without it (the history notice set), 2 refused as too
// heavy, 3 refused otherwise. The subject of the tests of what hostile files cost.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/base/tr.h"
#include "core/formats/layer_from_record.h"
#include "core/formats/notebook_reader.h"

int main(int argc, char** argv) {
    if (argc != 2) return 4;
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    bw::Document doc;
    bw::Result<bw::NotebookViewState> r = bw::read_notebook_container(doc, bytes);
    if (!r) {
        std::fprintf(stderr, "%s\n", r.error().c_str());
        return r.error() == bw::too_heavy_message() ? 2 : 3;
    }
    if (doc.message) std::fprintf(stderr, "%s\n", doc.message->c_str());
    return doc.undo.empty() && doc.redo.empty() && doc.message ? 1 : 0;
}
