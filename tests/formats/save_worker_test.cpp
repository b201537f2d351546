#include "core/formats/autosave.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "core/formats/atomic_file.h"
#include "test_files.h"

namespace bw {
namespace {

using namespace std::chrono_literals;

// A stand-in for the container writer whose jobs finish only when the test says so, with
// the result the test chose. Counts the workers alive and the jobs run.
struct Gate {
    std::mutex m;
    std::condition_variable cv;
    int released = 0;       // jobs allowed to finish
    int started = 0;        // jobs that reached the runner
    int workers_alive = 0;  // runners not yet destroyed
    int runners_made = 0;
    std::deque<std::optional<std::string>> outcomes;  // per job; absent: success
    std::string thread_name;

    void release(int n = 1) {
        std::lock_guard lock(m);
        released += n;
        cv.notify_all();
    }
    template <class Pred>
    bool wait_for(Pred pred) {
        std::unique_lock lock(m);
        return cv.wait_for(lock, 10s, pred);
    }
};

struct Token {
    std::shared_ptr<Gate> gate;
    explicit Token(std::shared_ptr<Gate> g) : gate(std::move(g)) {}
    Token(const Token&) = delete;
    ~Token() {
        std::lock_guard lock(gate->m);
        --gate->workers_alive;
        gate->cv.notify_all();
    }
};

SaveRunnerFactory gated(std::shared_ptr<Gate> gate) {
    return [gate] {
        {
            std::lock_guard lock(gate->m);
            ++gate->workers_alive;
            ++gate->runners_made;
        }
        auto token = std::make_shared<Token>(gate);
        return SaveJobRunner([gate, token](const SaveJob& job) -> std::optional<std::string> {
            std::unique_lock lock(gate->m);
            char name[32] = {};
            pthread_getname_np(pthread_self(), name, sizeof name);
            gate->thread_name = name;
            const int me = gate->started++;
            gate->cv.notify_all();
            gate->cv.wait(lock, [&] { return gate->released > me; });
            std::optional<std::string> outcome;
            if (!gate->outcomes.empty()) {
                outcome = gate->outcomes.front();
                gate->outcomes.pop_front();
            }
            if (!outcome) {
                lock.unlock();
                const std::string text = "copy";
                Status s = write_file_atomically(job.path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
                if (!s) return s.error();
            }
            return outcome;
        });
    };
}

struct Fixture {
    TempDir dir;
    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
    SavedState state;
    Document doc;

    Fixture() {
        doc.width = 64;
        doc.height = 48;
        state.recovery_path = RecoveryPath{dir.path / "copy.bwnb", 7};
    }
    AutosaveOutcome step(double now, bool busy = false) { return autosave_step(state, doc, now, busy, GridMode::Off, gated(gate)); }
    void edit() { ++doc.revision; }
    int started() {
        std::lock_guard lock(gate->m);
        return gate->started;
    }
    // Lets the job in flight finish and waits until its result is applied.
    void finish_job() {
        gate->release();
        ASSERT_TRUE(wait_for_pending_save(state, 10s));
    }
};

TEST(SaveWorker, NoCopyToWriteMeansNoJob) {
    Fixture f;
    f.state.recovery_path.reset();
    f.step(0);
    f.doc.width = 0;
    f.state.recovery_path = RecoveryPath{f.dir.path / "copy.bwnb", 0};
    f.step(1);
    EXPECT_FALSE(f.state.jobs);
    EXPECT_FALSE(f.state.pending);
    EXPECT_EQ(f.gate->runners_made, 0);
}

TEST(SaveWorker, OneJobInFlightSpacedByHalfASecond) {
    Fixture f;
    AutosaveOutcome o = f.step(0.0);
    EXPECT_TRUE(f.state.pending);
    EXPECT_EQ(o.recheck_after, kAutosaveRecheck);
    ASSERT_TRUE(f.gate->wait_for([&] { return f.gate->started == 1; }));

    // A change 0.2 s later waits: a job is in flight.
    f.edit();
    f.step(0.2);
    f.step(0.7);  // still in flight, however long it takes
    EXPECT_EQ(f.started(), 1);

    f.finish_job();
    EXPECT_TRUE(f.state.saved);
    // The second job goes out once its predecessor answered and 0.5 s passed since it.
    const uint64_t first = f.state.saved_fingerprint;
    f.step(0.7);
    ASSERT_TRUE(f.gate->wait_for([&] { return f.gate->started == 2; }));
    EXPECT_EQ(f.state.last_attempt, 0.7);
    f.finish_job();
    EXPECT_NE(f.state.saved_fingerprint, first);
    EXPECT_EQ(f.state.saved_fingerprint, document_fingerprint(f.doc));

    // Up to date: no job, however much time passes, until the document changes.
    EXPECT_FALSE(f.step(10).recheck_after);
    f.step(20);
    EXPECT_EQ(f.started(), 2);
    f.edit();
    f.step(20.1);
    ASSERT_TRUE(f.gate->wait_for([&] { return f.gate->started == 3; }));
    f.finish_job();
    EXPECT_EQ(f.gate->runners_made, 1);  // one worker for the document's whole life
    EXPECT_EQ(f.gate->thread_name, "gravação cont");
    EXPECT_EQ(read_text(f.dir.path / "copy.bwnb"), "copy");
}

TEST(SaveWorker, NoJobWhileDrawing) {
    Fixture f;
    f.doc.pen_stroke.emplace();
    f.step(0);
    f.doc.pen_stroke.reset();
    f.doc.erase_gesture.emplace();
    f.step(1);
    f.doc.erase_gesture.reset();
    f.step(2, /*busy=*/true);
    EXPECT_FALSE(f.state.pending);
    f.step(3);
    EXPECT_TRUE(f.state.pending);
    f.finish_job();
}

TEST(SaveWorker, ErrorsAreShownOnceUntilASuccess) {
    Fixture f;
    f.gate->outcomes = {std::string("disco cheio"), std::string("disco cheio"), std::nullopt, std::string("outro")};
    std::vector<std::string> shown;
    for (int job = 0; job < 4; ++job) {
        f.edit();
        if (auto o = f.step(job); o.message) shown.push_back(*o.message);
        ASSERT_TRUE(f.state.pending) << job;
        f.gate->release();
        // The result is applied by a later frame's draining; frames less than 0.5 s after
        // the job send nothing new.
        const double now = job + 0.1;
        while (f.state.pending) {
            if (auto o = f.step(now); o.message) shown.push_back(*o.message);
            std::this_thread::sleep_for(1ms);
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Não foi possível gravar as alterações: disco cheio",
                                               "Não foi possível gravar as alterações: outro"}));
    EXPECT_EQ(f.state.last_error, "outro");
}

TEST(SaveWorker, LateResultForAnOldPathMarksNothing) {
    Fixture f;
    f.step(0);
    f.state.saved_fingerprint = 1234;
    f.state.recovery_path = RecoveryPath{f.dir.path / "other.bwnb", 1};
    f.finish_job();
    EXPECT_FALSE(f.state.pending);
    EXPECT_FALSE(f.state.saved);
    EXPECT_EQ(f.state.saved_fingerprint, 1234u);
}

TEST(SaveWorker, WaitingIsBounded) {
    Fixture f;
    // Nothing pending: only drains.
    EXPECT_TRUE(wait_for_pending_save(f.state, 0ms));
    f.step(0);
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(wait_for_pending_save(f.state, 50ms));
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 5s);
    EXPECT_TRUE(f.state.pending);
    // Parking the document now writes nothing on this thread: the worker owns the file.
    EXPECT_EQ(save_recovery_now(f.state, f.doc, GridMode::Off), pending_save_notice());
    f.finish_job();
    EXPECT_FALSE(f.state.pending);
}

TEST(SaveWorker, MarkSavedWaitsForTheJobBeforeDeleting) {
    Fixture f;
    const auto copy = f.dir.path / "copy.bwnb";
    f.step(0);
    std::thread late([&] {
        std::this_thread::sleep_for(50ms);
        f.gate->release();
    });
    EXPECT_TRUE(mark_saved(f.state));
    late.join();
    // The job wrote its copy before the wait returned; the copy is gone now for good.
    EXPECT_FALSE(std::filesystem::exists(copy));
    EXPECT_FALSE(f.state.recovery_path);
    EXPECT_FALSE(f.state.saved);
    EXPECT_FALSE(f.state.last_error);

    // When the wait runs out, the copy goes as soon as the job's result arrives.
    f.state.recovery_path = RecoveryPath{copy, 0};
    f.state.wait_bound = 20ms;
    f.edit();
    f.step(1);
    EXPECT_FALSE(mark_saved(f.state));
    EXPECT_FALSE(f.state.recovery_path);
    f.finish_job();
    EXPECT_FALSE(std::filesystem::exists(copy));

    // A copy that is already gone is no error.
    f.state.recovery_path = RecoveryPath{f.dir.path / "never-written.bwnb", 0};
    f.state.last_error = "old";
    EXPECT_TRUE(mark_saved(f.state));
    EXPECT_FALSE(f.state.recovery_path);
    EXPECT_FALSE(f.state.last_error);
}

TEST(SaveWorker, SetRecoveryCanCountThePresentStateAsStored) {
    Fixture f;
    EXPECT_TRUE(set_recovery(f.state, RecoveryPath{f.dir.path / "restored.bwnb", 2}, f.doc, true));
    EXPECT_FALSE(f.step(0).recheck_after);
    EXPECT_FALSE(f.state.pending);
    f.edit();
    f.step(1);
    EXPECT_TRUE(f.state.pending);
    f.finish_job();

    EXPECT_TRUE(set_recovery(f.state, RecoveryPath{f.dir.path / "fresh.bwnb", 3}, f.doc, false));
    EXPECT_FALSE(f.state.saved);
    f.step(2);
    EXPECT_TRUE(f.state.pending);
    f.finish_job();
    EXPECT_TRUE(std::filesystem::exists(f.dir.path / "fresh.bwnb"));

    EXPECT_TRUE(forget_recovery(f.state));
    EXPECT_FALSE(f.state.recovery_path);
    EXPECT_TRUE(std::filesystem::exists(f.dir.path / "fresh.bwnb"));
}

TEST(SaveWorker, ClosingTheDocumentEndsTheWorkerAfterItsWrite) {
    auto f = std::make_unique<Fixture>();
    const auto copy = f->dir.path / "copy.bwnb";
    auto gate = f->gate;
    f->step(0);
    ASSERT_TRUE(gate->wait_for([&] { return gate->started == 1; }));
    f->state = SavedState{};  // the document's record lets go of both channels
    gate->release();
    ASSERT_TRUE(gate->wait_for([&] { return gate->workers_alive == 0; }));
    EXPECT_TRUE(std::filesystem::exists(copy));
}

TEST(SaveWorker, AWorkerThatEndedIsReplacedWithTheNextJob) {
    Fixture f;
    f.step(0);
    f.finish_job();
    // Losing the result receiver ends the worker after its next job.
    f.state.results.reset();
    f.edit();
    f.step(1);
    f.gate->release();
    ASSERT_TRUE(f.gate->wait_for([&] { return f.gate->workers_alive == 0; }));
    EXPECT_TRUE(wait_for_pending_save(f.state, 0ms));  // no receiver: nothing to wait for
    EXPECT_FALSE(f.state.pending);

    f.edit();
    AutosaveOutcome o = f.step(2);
    ASSERT_TRUE(o.message);
    EXPECT_EQ(*o.message,
              "Não foi possível gravar as alterações: a gravação contínua parou inesperadamente e será reiniciada");
    EXPECT_FALSE(f.state.jobs);
    EXPECT_FALSE(f.state.pending);
    f.step(3);
    EXPECT_TRUE(f.state.pending);
    EXPECT_EQ(f.gate->runners_made, 2);
    f.finish_job();
    EXPECT_FALSE(f.state.last_error);
}

TEST(SaveWorker, ParkingADocumentWritesItsCopyAtOnce) {
    Fixture f;
    const auto copy = f.dir.path / "copy.bwnb";
    f.step(0);
    f.finish_job();
    f.edit();
    // Less than 0.5 s after the last job, on this thread.
    EXPECT_EQ(save_recovery_now(f.state, f.doc, GridMode::Off), std::nullopt);
    EXPECT_TRUE(f.state.saved);
    EXPECT_EQ(f.state.saved_fingerprint, document_fingerprint(f.doc));
    EXPECT_NE(read_text(copy), "copy");  // the container, not the worker's stand-in
    EXPECT_EQ(f.started(), 1);

    // A copy that cannot be written reports the system's text.
    f.edit();
    f.state.recovery_path = RecoveryPath{copy / "below-a-file.bwnb", 0};
    std::optional<std::string> shown = save_recovery_now(f.state, f.doc, GridMode::Off);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->rfind("Não foi possível gravar as alterações: ", 0), 0u) << *shown;
}

TEST(SaveWorker, SavingToItsOwnFileDeletesTheCopyOnlyAfterSuccess) {
    Fixture f;
    const auto copy = f.dir.path / "copy.bwnb";
    f.step(0);
    f.finish_job();
    ASSERT_TRUE(std::filesystem::exists(copy));

    Status failed = save_notebook_file(f.state, f.doc, copy / "not-a-folder" / "mine.bwnb", SaveRequest{});
    EXPECT_FALSE(failed);
    EXPECT_TRUE(std::filesystem::exists(copy));
    EXPECT_TRUE(f.state.recovery_path);

    ASSERT_TRUE(save_notebook_file(f.state, f.doc, f.dir.path / "mine.bwnb", SaveRequest{}));
    EXPECT_TRUE(std::filesystem::exists(f.dir.path / "mine.bwnb"));
    EXPECT_FALSE(std::filesystem::exists(copy));
    EXPECT_FALSE(f.state.recovery_path);
}

TEST(SaveWorker, ThreadNamesNeverCutACharacter) {
    EXPECT_EQ(thread_name_prefix("gravação contínua"), "gravação cont");
    EXPECT_EQ(thread_name_prefix("gravação contínua", 8), "gravaç");
    EXPECT_EQ(thread_name_prefix("gravação contínua", 6), "grava");
    EXPECT_EQ(thread_name_prefix("short"), "short");
}

}  // namespace
}  // namespace bw
