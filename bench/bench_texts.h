// Texts shared by the text box and typing benchmarks.
#pragma once

#include <string>

namespace bw::bench {

// 2,000 characters of sentence-like text on 40 lines of 49 characters (the last has 50).
// With `widest` set, that line gets three more wide letters, so that it sets the width.
inline std::string forty_lines(int widest = -1) {
    const std::string words = "The quick brown fox jumps over the lazy dog, AV To. ";
    std::string text;
    for (int line = 0; line < 40; ++line) {
        const size_t n = line == 39 ? 50 : 49;
        for (size_t i = 0; i < n; ++i) text += words[(static_cast<size_t>(line) * 7 + i) % words.size()];
        if (line == widest) text += "WWW";
        if (line < 39) text += '\n';
    }
    return text;
}

}  // namespace bw::bench
