// The 4096 × 4096 notebook of the save and open benchmarks: 4 painted layers and an ink
// layer of 2,000 strokes, built once.
#pragma once

#include <algorithm>
#include <cmath>
#include <random>

#include "bench/bench_pictures.h"
#include "core/model/document.h"

namespace bw::bench {

inline Document& notebook_4096() {
    static Document doc = [] {
        Document d;
        d.notebook = true;
        d.width = d.height = 4096;
        for (unsigned i = 0; i < 4; ++i) {
            Layer l;
            l.id = d.new_layer_id();
            l.name = "Camada " + std::to_string(i + 1);
            l.content = PixelContent{SharedPixels(bench::painted_layer(4096, 4096, 100 + i)), std::nullopt, std::nullopt, 0, 0};
            d.layers.push_back(std::move(l));
        }
        // Ink: 2,000 strokes of 60 to 140 points on the 1/16-pixel grid; its pixels only
        // matter to the writer through their box.
        std::mt19937 rng(9);
        std::uniform_real_distribution<float> u(0.0f, 1.0f);
        PixelBuffer px(4096, 4096);
        StrokeList strokes;
        for (int s = 0; s < 2000; ++s) {
            Stroke st;
            st.color = {static_cast<uint8_t>(rng()), 40, 90, 255};
            st.size = 2 + 10 * u(rng);
            float x = 100 + 3800 * u(rng), y = 100 + 3800 * u(rng);
            const int n = 60 + static_cast<int>(rng() % 80);
            for (int i = 0; i < n; ++i) {
                x = std::clamp(x + (u(rng) - 0.5f) * 12, 0.0f, 4095.0f);
                y = std::clamp(y + (u(rng) - 0.5f) * 12, 0.0f, 4095.0f);
                st.points.push_back({std::round(x * 16) / 16, std::round(y * 16) / 16, std::round(u(rng) * 1000) / 1000});
                px.pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y))[3] = 255;
            }
            strokes.push_back(std::move(st));
        }
        Layer ink;
        ink.id = d.new_layer_id();
        ink.name = "Tinta";
        ink.content = PixelContent{SharedPixels(std::move(px)), std::nullopt, InkObject(std::move(strokes)), 0, 0};
        d.layers.push_back(std::move(ink));
        return d;
    }();
    return doc;
}

}  // namespace bw::bench
