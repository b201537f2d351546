/*
 * Takes a lock, tries it again from the same process and then has a forked child hold it until
 * killed, checking what take_file_lock and lock_held report at each step. The steps share one lock
 * file and depend on the state the previous one left, so their order matters.
 */
#include "core/formats/file_lock.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "test_files.h"

namespace bw {
namespace {

TEST(FileLock, HeldUntilLetGoOrTheHolderDies) {
    TempDir dir;
    const auto lock_file = lock_path_for(dir.path / "Docs" / "Foto.bwnb");
    EXPECT_EQ(lock_file, dir.path / "Docs" / ".Foto.bwnb.lock");
    EXPECT_FALSE(lock_held(lock_file));

    LockTry mine = take_file_lock(lock_file);  // the folder is made
    ASSERT_EQ(mine.outcome, LockOutcome::Taken);
    EXPECT_TRUE(lock_held(lock_file));
    EXPECT_EQ(take_file_lock(lock_file).outcome, LockOutcome::Held) << "a second lock, even in this process";
    mine.lock.reset();
    EXPECT_FALSE(std::filesystem::exists(lock_file)) << "let go: the lock file goes";
    EXPECT_FALSE(lock_held(lock_file));

    // Another process holds it; once that process is killed the lock is free again.
    int ready[2];
    // The child writes one byte once it has the lock, and the parent's blocking read waits for it.
    // Without this the parent could look before the lock is taken.
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child leaves through _exit, which runs no destructors, so it cannot delete the parent's
    // temporary folder.
    if (pid == 0) {
        LockTry theirs = take_file_lock(lock_file);
        if (theirs.outcome != LockOutcome::Taken || write(ready[1], "x", 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_TRUE(lock_held(lock_file));
    EXPECT_EQ(take_file_lock(lock_file).outcome, LockOutcome::Held);
    // SIGKILL cannot be caught, so the holder gets no chance to clean up. Waiting for it ensures
    // that it is gone before the lock is tested.
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    ASSERT_EQ(waitpid(pid, nullptr, 0), pid);
    EXPECT_TRUE(std::filesystem::exists(lock_file)) << "a killed holder leaves its file";
    EXPECT_FALSE(lock_held(lock_file));
    EXPECT_EQ(take_file_lock(lock_file).outcome, LockOutcome::Taken);
    close(ready[0]);
    close(ready[1]);

    // A link under the lock file's name is not followed; a folder in the way gives no lock.
    std::filesystem::create_symlink(dir.path / "elsewhere", dir.path / ".link.lock");
    EXPECT_EQ(take_file_lock(dir.path / ".link.lock").outcome, LockOutcome::Unavailable);
    EXPECT_FALSE(std::filesystem::exists(dir.path / "elsewhere"));
    std::filesystem::create_directory(dir.path / ".dir.lock");
    EXPECT_EQ(take_file_lock(dir.path / ".dir.lock").outcome, LockOutcome::Unavailable);
}

}  // namespace
}  // namespace bw
