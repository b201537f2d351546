#include "core/formats/atomic_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "test_files.h"

namespace bw {
namespace {

namespace fs = std::filesystem;

Status write_text(const fs::path& p, const std::string& text) {
    return write_file_atomically(p, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// Every name in the folder: a failed or finished write leaves nothing but the target.
std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Runs `fn` in a child process without root's rights (permissions mean nothing to root);
// returns the child's exit code.
template <class Fn>
int run_unprivileged(Fn fn) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
        _exit(fn());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

TEST(AtomicFile, ReplacesTheTargetAndLeavesNoTemporaryFile) {
    TempDir dir;
    const fs::path target = dir.path / "trip.bwnb";
    ASSERT_TRUE(write_text(target, "old content"));
    ASSERT_TRUE(write_text(target, "new"));
    EXPECT_EQ(read_text(target), "new");
    EXPECT_EQ(names_in(dir.path), std::vector<std::string>{"trip.bwnb"});
    EXPECT_EQ(atomic_temp_path(target), dir.path / ".trip.bwnb.tmp");

    // Empty content gives an empty file, both new and replacing.
    ASSERT_TRUE(write_text(dir.path / "empty", ""));
    ASSERT_TRUE(write_text(target, ""));
    EXPECT_EQ(fs::file_size(dir.path / "empty"), 0u);
    EXPECT_EQ(fs::file_size(target), 0u);
}

TEST(AtomicFile, CreatesMissingFolders) {
    TempDir dir;
    const fs::path target = dir.path / "a" / "b" / "c" / "doc.bwnb";
    ASSERT_TRUE(write_text(target, "x"));
    EXPECT_EQ(read_text(target), "x");

    // A folder part that is a file cannot be created: the system's text comes back.
    ASSERT_TRUE(write_text(dir.path / "plain", "p"));
    Status s = write_text(dir.path / "plain" / "doc.bwnb", "x");
    ASSERT_FALSE(s);
    EXPECT_NE(s.error().find(" (os error "), std::string::npos) << s.error();
}

TEST(AtomicFile, LeftoversUnderTheTemporaryNameAreReused) {
    TempDir dir;
    const fs::path target = dir.path / "doc.bwnb";
    const fs::path temp = atomic_temp_path(target);
    ASSERT_TRUE(write_text(temp, "a much longer leftover from an interrupted earlier write"));
    ASSERT_TRUE(write_text(target, "fresh"));
    EXPECT_EQ(read_text(target), "fresh");
    EXPECT_FALSE(fs::exists(temp));

    // A link planted under the temporary name is removed, never written through.
    const fs::path victim = dir.path / "victim";
    ASSERT_TRUE(write_text(victim, "keep me"));
    fs::create_symlink(victim, temp);
    ASSERT_TRUE(write_text(target, "again"));
    EXPECT_EQ(read_text(victim), "keep me");
    EXPECT_EQ(read_text(target), "again");
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp)));
}

TEST(AtomicFile, RefusalsKeepTheTargetAndLeaveNoTemporaryFile) {
    TempDir dir;
    chmod(dir.path.c_str(), 0777);

    // A read-only target.
    const fs::path ro = dir.path / "ro.bwnb";
    ASSERT_TRUE(write_text(ro, "protected"));
    chmod(ro.c_str(), 0444);
    Status s = write_text(ro, "overwritten");
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error(), os_error_text(EACCES));
    EXPECT_EQ(read_text(ro), "protected");

    // A folder that cannot be written (for a user without root's rights).
    const fs::path locked = dir.path / "locked";
    fs::create_directory(locked);
    ASSERT_TRUE(write_text(locked / "doc.bwnb", "old"));
    chmod((locked / "doc.bwnb").c_str(), 0666);
    chmod(locked.c_str(), 0555);
    const int code = run_unprivileged([&] {
        Status r = write_text(locked / "doc.bwnb", "new");
        return !r && r.error() == os_error_text(EACCES) ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(read_text(locked / "doc.bwnb"), "old");
    EXPECT_EQ(names_in(locked), std::vector<std::string>{"doc.bwnb"});

    // A target path naming a folder: the rename fails and the temporary file goes.
    fs::create_directory(dir.path / "folder");
    ASSERT_FALSE(write_text(dir.path / "folder", "x"));
    EXPECT_TRUE(fs::is_directory(dir.path / "folder"));
    EXPECT_EQ(names_in(dir.path), (std::vector<std::string>{"folder", "locked", "ro.bwnb"}));
}

TEST(AtomicFile, KeepsTheTargetsPermissions) {
    TempDir dir;
    const fs::path target = dir.path / "private.bwnb";
    ASSERT_TRUE(write_text(target, "a"));
    chmod(target.c_str(), 0600);
    ASSERT_TRUE(write_text(target, "b"));
    struct stat st {};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(AtomicFile, AWriteFailingHalfWayKeepsTheOldTarget) {
    // The file size limit makes the write stop after 64 KiB with EFBIG, as a full disk would.
    TempDir dir;
    const fs::path target = dir.path / "doc.bwnb";
    const std::string old_content(100000, 'o');
    ASSERT_TRUE(write_text(target, old_content));

    int pipe_fd[2];
    ASSERT_EQ(pipe(pipe_fd), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipe_fd[0]);
        signal(SIGXFSZ, SIG_IGN);
        rlimit lim{65536, 65536};
        setrlimit(RLIMIT_FSIZE, &lim);
        Status r = write_text(target, std::string(1 << 20, 'n'));
        const std::string text = r ? std::string("ok") : r.error();
        (void)!write(pipe_fd[1], text.data(), text.size());
        _exit(0);
    }
    close(pipe_fd[1]);
    std::string text;
    char buf[256];
    for (ssize_t n; (n = read(pipe_fd[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    close(pipe_fd[0]);
    waitpid(pid, nullptr, 0);

    EXPECT_EQ(text, os_error_text(EFBIG));
    EXPECT_EQ(read_text(target), old_content);
    EXPECT_EQ(names_in(dir.path), std::vector<std::string>{"doc.bwnb"});
}

TEST(AtomicFile, ErrorTextsNameTheSystemError) {
    EXPECT_EQ(os_error_text(ENOENT), "No such file or directory (os error 2)");
    EXPECT_EQ(os_error_text(ENOSPC), "No space left on device (os error 28)");
}

}  // namespace
}  // namespace bw
