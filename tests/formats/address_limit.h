// Running a piece of work in a child process whose address space may grow by only so much,
// for tests of what a file's declared size may take: the work's text and how far the child's
// resident memory rose come back to the test.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "core/base/available_memory.h"

namespace bw::test {

struct LimitedRun {
    bool finished = false;  // the child ended normally and reported
    std::string text;       // what the work returned
    uint64_t growth = 0;    // bytes the child's peak resident memory rose above its start
};

inline uint64_t own_status_field(const char* name) {
    std::ifstream in("/proc/self/status");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return kib_field_in(text, name).value_or(0);
}

// `work` runs in a forked child whose address space may grow by `room` bytes past its size at
// the fork. A child that hangs is ended after a minute.
inline LimitedRun run_with_address_room(uint64_t room, const std::function<std::string()>& work) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        ::alarm(60);
        const rlim_t limit = rlim_t(own_status_field("VmSize") + room);
        const rlimit lim{limit, limit};
        ::setrlimit(RLIMIT_AS, &lim);
        const uint64_t start = own_status_field("VmRSS");
        const std::string text = work();
        const uint64_t peak = own_status_field("VmHWM");
        const std::string report = std::to_string(peak > start ? peak - start : 0) + "\n" + text;
        if (::write(fds[1], report.data(), report.size()) != ssize_t(report.size())) ::_exit(2);
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    LimitedRun r;
    const size_t nl = out.find('\n');
    r.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0 && nl != std::string::npos;
    if (r.finished) {
        r.growth = std::stoull(out.substr(0, nl));
        r.text = out.substr(nl + 1);
    }
    return r;
}

}  // namespace bw::test
