// Full-screen grab of a 1920 × 1080 screen into an RGBA image, the step that every
// full-screen, region and colour capture starts with. Runs on a private Xvfb server of
// that size; skips when no Xvfb is installed.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/platform/desktop.h"

namespace {

// One Xvfb for the whole benchmark program, stopped at exit.
class PrivateXvfb {
public:
    PrivateXvfb() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string num;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') num += c;
        close(fds[0]);
        if (num.empty()) return;
        display_ = ":" + num;
        setenv("DISPLAY", display_.c_str(), 1);
    }
    ~PrivateXvfb() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool ok() const { return !display_.empty(); }

private:
    pid_t pid_ = -1;
    std::string display_;
};

PrivateXvfb& xvfb() {
    static PrivateXvfb server;
    return server;
}

void BM_FullScreenGrab1080p(benchmark::State& state) {
    if (!xvfb().ok()) {
        state.SkipWithError("no Xvfb to grab from");
        return;
    }
    auto session = bw::platform::open_desktop_session();
    if (!session) {
        state.SkipWithError(session.error().c_str());
        return;
    }
    for (auto _ : state) {
        auto img = (*session)->grab_rect(0, 0, 1920, 1080);
        if (!img || img->width != 1920 || img->height != 1080) {
            state.SkipWithError("grab failed");
            return;
        }
        benchmark::DoNotOptimize(img->data.data());
    }
    state.SetItemsProcessed(state.iterations() * 1920 * 1080);
}
BENCHMARK(BM_FullScreenGrab1080p)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
