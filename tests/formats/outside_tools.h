// Helpers for tests that check our bytes with outside programs (ImageMagick, qpdf, poppler,
// icoutils, icnsutils, webp and libtiff tools): temporary files, running a command and
// reading its output, and reading a picture back through ImageMagick.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/base/pixel_buffer.h"

namespace bw::test {

// A folder of this test process's own, removed at exit.
inline const std::filesystem::path& temp_dir() {
    struct Dir {
        std::filesystem::path path;
        Dir() {
            path = std::filesystem::temp_directory_path() / ("bw-formats-" + std::to_string(::getpid()));
            std::filesystem::create_directories(path);
        }
        ~Dir() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static Dir dir;
    return dir.path;
}

inline void write_bytes(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream f(p, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline std::vector<uint8_t> read_bytes(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// Runs a shell command; its standard output, and its exit status in `status`.
inline std::string run(const std::string& cmd, int* status = nullptr) {
    std::string out;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) {
        if (status) *status = -1;
        return out;
    }
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int rc = ::pclose(p);
    if (status) *status = rc;
    return out;
}

inline std::string shell_quoted(const std::string& s) { return "'" + s + "'"; }
inline std::string shell_quoted(const std::filesystem::path& p) { return shell_quoted(p.string()); }

// Python running `script` (no single quotes in it) on `bytes`, written to the file `name` of
// the temporary folder, which is its one argument: the output, standard error included, and
// the exit status in `status`.
inline std::string run_python(const char* script, const std::vector<uint8_t>& bytes, const std::string& name,
                              int* status) {
    const std::filesystem::path file = temp_dir() / name;
    write_bytes(file, bytes);
    return run("python3 -c " + shell_quoted(std::string(script)) + " " + shell_quoted(file) + " 2>&1", status);
}

// One frame of the picture as ImageMagick reads it (then `options` such as "-auto-orient"),
// as straight RGBA8; empty on failure.
inline PixelBuffer magick_rgba(const std::filesystem::path& p, const std::string& options = "", int frame = 0) {
    int st = 0;
    const std::string in = shell_quoted(p.string() + "[" + std::to_string(frame) + "]") + " " + options;
    const std::string size = run("/usr/bin/convert " + in + " -format '%w %h' info: 2>/dev/null", &st);
    unsigned w = 0, h = 0;
    if (st != 0 || std::sscanf(size.c_str(), "%u %u", &w, &h) != 2) return {};
    const std::string px = run("/usr/bin/convert " + in + " -depth 8 rgba:- 2>/dev/null", &st);
    if (st != 0 || px.size() != size_t(w) * h * 4) return {};
    return PixelBuffer(w, h, std::vector<uint8_t>(px.begin(), px.end()));
}

}  // namespace bw::test
