// A save killed at any moment leaves the old or the new file, whole: a child process saves a
// growing notebook in a loop and is killed with SIGKILL at random moments, again and again.
#include <gtest/gtest.h>

#include <random>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/formats/atomic_file.h"
#include "core/formats/notebook_reader.h"
#include "test_files.h"

namespace bw {
namespace {

constexpr int kKills = 200;

TEST(SaveCrash, AKilledSaveLeavesTheOldOrTheNewFileWhole) {
    TempDir dir;
    const std::filesystem::path target = dir.path / "doc.bwnb";
    const std::filesystem::path temp = atomic_temp_path(target);
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> delay_us(0, 25000);

    int complete = 0, absent = 0;
    size_t most_layers = 0;
    for (int kill_no = 0; kill_no < kKills; ++kill_no) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            execl(BW_SAVE_LOOP_HELPER, BW_SAVE_LOOP_HELPER, target.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay_us(rng)));
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // The helper must have been killed, not have failed on its own.
        ASSERT_TRUE(WIFSIGNALED(status)) << "helper exited with " << WEXITSTATUS(status);

        if (!std::filesystem::exists(target)) {
            // Only before the very first save ever completed.
            ASSERT_EQ(complete, 0) << "target vanished after kill " << kill_no;
            ++absent;
        } else {
            const std::vector<uint8_t> bytes = read_bytes(target);
            Document doc;
            Result<NotebookViewState> r = read_notebook_container(doc, bytes);
            ASSERT_TRUE(r) << "kill " << kill_no << ": " << r.error();
            most_layers = std::max(most_layers, doc.layers.size());
            ++complete;

            // The next save truncates whatever the killed one left under the temporary name,
            // and leaves nothing behind.
            ASSERT_TRUE(write_file_atomically(target, bytes));
            EXPECT_FALSE(std::filesystem::exists(temp));
        }
    }
    EXPECT_GT(complete, kKills / 2);
    EXPECT_GT(most_layers, 1u);  // the saves were interrupted at different stages
    RecordProperty("kills", kKills);
    RecordProperty("complete", complete);
    RecordProperty("absent", absent);
    std::printf("kills %d: complete file after %d, no file yet after %d, up to %zu layers\n", kKills, complete, absent,
                most_layers);
}

}  // namespace
}  // namespace bw
