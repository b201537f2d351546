// Recovery across real processes: a program killed at each step of a save, and two running
// copies of the program sharing one documents folder and one session file.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/document_fixtures.h"
#include "app/documents/autosave.h"
#include "app/documents/document_actions.h"
#include "app/documents/document_tabs.h"
#include "app/documents/export_document.h"
#include "app/documents/notebook_io.h"
#include "app/documents/session_restore.h"
#include "core/formats/file_read.h"
#include "core/formats/session_file.h"

// This test program's own rename, unlink and remove stand in front of the C library's (for
// the standard library's file operations too): they count the calls that change names on
// disk and, once asked, end the process right before the n-th one, as a kill would.
namespace {
std::atomic<int> g_die_before{0};
std::atomic<int> g_changes{0};

void before_change() {
    if (g_die_before.load() > 0 && ++g_changes == g_die_before.load()) _exit(42);
}

template <typename F>
F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
}  // namespace

extern "C" int rename(const char* from, const char* to) {
    static const auto f = real<int (*)(const char*, const char*)>("rename");
    before_change();
    return f(from, to);
}
extern "C" int unlink(const char* path) {
    static const auto f = real<int (*)(const char*)>("unlink");
    before_change();
    return f(path);
}
extern "C" int remove(const char* path) {
    static const auto f = real<int (*)(const char*)>("remove");
    before_change();
    return f(path);
}

namespace bw {
namespace {

std::vector<SessionDoc> session_of(const TempDir& dir) {
    Result<std::vector<uint8_t>> bytes = read_file_bytes(dir.path / "session.json");
    if (!bytes) return {};
    Result<std::vector<SessionDoc>> docs = read_session(*bytes);
    return docs ? *docs : std::vector<SessionDoc>{};
}

// A picture opened from /a/Foto.png with a second layer drawn, its copy written.
void changed_picture(AppState& app) {
    test::give_page(app, 6, 6, "/a/Foto.png");
    app.doc.layers.push_back(test::pixel_layer(app.doc.new_layer_id(), test::solid(6, 6, {1, 2, 3, 255}), "Tinta"));
    test::edit(app);
    park_autosave_copy(app);
}

// The other process of these tests: this program started again, which runs only the child's
// part (a forked copy of a process whose worker threads are running could not use them).
pid_t start_child(const std::string& role, const TempDir& dir, int step_or_fd = 0, int fd2 = 0) {
    const pid_t pid = fork();
    if (pid == 0) {
        // Only the two descriptors passed on stay open in the child: a pipe end it kept by
        // accident would keep it waiting after the test ended.
        if (role == "first")
            for (const int fd : {step_or_fd, fd2}) ::fcntl(fd, F_SETFD, 0);
        ::setenv("BW_SESSION_CHILD", role.c_str(), 1);
        ::setenv("BW_SESSION_DIR", dir.path.c_str(), 1);
        ::setenv("BW_SESSION_ARG", std::to_string(step_or_fd).c_str(), 1);
        ::setenv("BW_SESSION_ARG2", std::to_string(fd2).c_str(), 1);
        if (FILE* quiet = std::freopen("/dev/null", "w", stdout); !quiet) _exit(127);
        execl("/proc/self/exe", "tests_app", "--gtest_filter=SessionProcesses.ChildPart", static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// Reads one byte from `fd` (the other process's go-ahead); false on end of file.
bool wait_for(int fd) {
    char c;
    return read(fd, &c, 1) == 1;
}

TEST(SessionProcesses, ChildPart) {
    const char* role = std::getenv("BW_SESSION_CHILD");
    if (!role) GTEST_SKIP() << "the other process of the tests below";
    const std::filesystem::path dir = std::getenv("BW_SESSION_DIR");
    const int arg = std::atoi(std::getenv("BW_SESSION_ARG"));
    const int arg2 = std::atoi(std::getenv("BW_SESSION_ARG2"));
    // As test::state_in makes it, in the parent's folder.
    auto app = make_app_state(default_preferences());
    app->documents_folder = dir / "Documents" / "Brushwright";
    app->session_path = dir / "session.json";
    changed_picture(*app);
    if (std::string(role) == "save") {
        // Saved to its own file, and ended right before the arg-th change on disk.
        g_changes = 0;
        g_die_before = arg;
        const bool saved = export_document_to(*app, dir / "Foto.bwnb", 0.0);
        _exit(saved ? 0 : 1);
    }
    // The first running copy: the picture parked with its copy written, and an untitled page
    // whose copy name is chosen but not yet written. It then keeps running.
    new_document_tab(*app);
    test::give_page(*app, 4, 4);
    test::edit(*app);
    autosave_current(*app);
    if (write(arg, "x", 1) != 1) _exit(1);
    wait_for(arg2);
    _exit(0);
}

TEST(SessionKillPoints, ASaveKilledAtAnyStepLeavesTheWorkFindable) {
    int last_step = 0;
    for (int step = 1; step < 50 && last_step == 0; ++step) {
        TempDir dir;
        const auto target = dir.path / "Foto.bwnb";
        const pid_t pid = start_child("save", dir, step);
        ASSERT_GT(pid, 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_NE(WEXITSTATUS(status), 1) << "the save failed at step " << step;
        if (WEXITSTATUS(status) == 0) last_step = step;

        // No listed copy is gone; the work is in a listed copy or in the saved file.
        bool listed = false;
        for (const SessionDoc& d : session_of(dir)) {
            EXPECT_TRUE(std::filesystem::exists(d.auto_path)) << "killed before change " << step << ": " << d.auto_path;
            listed = true;
        }
        auto next = test::state_in(dir);
        open_startup_documents(*next, std::nullopt);
        if (listed) {
            EXPECT_EQ(next->doc.width, 6u) << "killed before change " << step << ": " << next->status_text;
            EXPECT_EQ(next->doc.layers.size(), 2u) << step;
        } else {
            ASSERT_TRUE(std::filesystem::exists(target)) << "killed before change " << step << ": nothing anywhere";
            Document doc;
            Result<std::vector<uint8_t>> bytes = read_file_bytes(target);
            ASSERT_TRUE(bytes);
            EXPECT_TRUE(load_notebook_bytes(doc, *bytes)) << step;
            EXPECT_EQ(doc.layers.size(), 2u) << step;
        }
    }
    EXPECT_GT(last_step, 3) << "the save makes several changes on disk";
    RecordProperty("changes_on_disk", last_step - 1);
}

TEST(TwoRunningCopies, NeitherTakesNorDropsTheOthersCopies) {
    TempDir dir;
    int ready[2], never[2];
    ASSERT_EQ(pipe2(ready, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(never, O_CLOEXEC), 0);
    const pid_t first = start_child("first", dir, ready[1], never[0]);
    ASSERT_GT(first, 0);
    close(never[0]);
    ASSERT_TRUE(wait_for(ready[0]));
    const auto folder = dir.path / "Documents" / "Brushwright";
    const auto foto = folder / "Foto.bwnb", image1 = folder / "Image1.bwnb";
    ASSERT_TRUE(std::filesystem::exists(foto));
    ASSERT_EQ(session_of(dir).size(), 2u);

    {
        // The second copy, started without a file: nothing of the first one's is restored.
        auto second = test::state_in(dir);
        open_startup_documents(*second, std::nullopt);
        EXPECT_EQ(second->docs.size(), 1u) << second->status_text;
        EXPECT_EQ(second->doc.width, 0u);
        // Its own work gets a name the first copy does not hold, and its session writes keep
        // the first copy's entries.
        test::give_page(*second, 4, 4);
        test::edit(*second);
        autosave_current(*second);
        EXPECT_EQ(*autosave_copy_path(second->autosave), folder / "Image2.bwnb");
        std::vector<SessionDoc> session = session_of(dir);
        ASSERT_EQ(session.size(), 3u);
        EXPECT_EQ(session[0].auto_path, (folder / "Image2.bwnb").string());
        EXPECT_EQ(session[1].auto_path, foto.string());
        EXPECT_EQ(session[1].original, "/a/Foto.png");
        EXPECT_EQ(session[2].auto_path, image1.string());

        // The first copy is killed; the second one closes its document ("don't save").
        ASSERT_EQ(kill(first, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(first, &status, 0), first);
        close_current_image(*second);
        session = session_of(dir);
        ASSERT_EQ(session.size(), 1u) << "the dead copy's written copy stays listed, the unwritten one goes";
        EXPECT_EQ(session[0].auto_path, foto.string());
    }

    // The next start brings the first copy's picture back.
    auto third = test::state_in(dir);
    open_startup_documents(*third, std::nullopt);
    ASSERT_EQ(third->doc.width, 6u) << third->status_text;
    EXPECT_EQ(third->doc_path, std::filesystem::path("/a/Foto.png"));
    EXPECT_EQ(third->doc.layers.size(), 2u);
    close(ready[0]);
    close(ready[1]);
    close(never[1]);
}

}  // namespace
}  // namespace bw
