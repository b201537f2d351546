// The background save worker: one thread per autosaving document, fed snapshots over a job
// channel, building the notebook container and replacing the recovery copy atomically, and
// answering over a result channel. The per-frame autosave step that decides when a job goes
// out lives here too, so that its timing can be tested with a simulated clock.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/channel.h"
#include "core/base/result.h"
#include "core/model/document.h"
#include "core/formats/save_snapshot.h"

namespace bw {

struct SaveCache;

struct SaveJob {
    SaveSnapshot snapshot;  // with the undo history, without a view
    std::filesystem::path path;
    uint8_t marker = 0;      // the interface's, returned unchanged
    uint64_t fingerprint = 0;  // `document_fingerprint` when the snapshot was taken
};

struct SaveResult {
    std::filesystem::path path;
    uint8_t marker = 0;
    uint64_t fingerprint = 0;
    std::optional<std::string> error;  // absent when the file was written
};

// What a worker does with one job: nothing when the file was written, else the error text.
using SaveJobRunner = std::function<std::optional<std::string>(const SaveJob&)>;
// Makes the runner of one new worker (each worker keeps its own state, such as its cache).
using SaveRunnerFactory = std::function<SaveJobRunner()>;

// Builds the notebook container of `snap` and puts it at `path` with `write_file_atomically`;
// fails with the writer's or the system's text.
Status write_notebook_file(const SaveSnapshot& snap, const std::filesystem::path& path, SaveCache& cache);

// The standard runner: `write_notebook_file` of the job's path, with a cache kept for the
// worker's whole life.
SaveJobRunner make_notebook_runner();

// The body of a worker thread: runs jobs in order until the job channel is closed and empty
// or the result receiver is gone.
void save_worker_main(Receiver<SaveJob> jobs, Sender<SaveResult> results, SaveJobRunner run);

// The thread's name: the longest prefix of `text` of at most `max_bytes` bytes that does not
// cut a UTF-8 character (Linux keeps 15 bytes of a thread name).
std::string thread_name_prefix(std::string_view text, size_t max_bytes = 15);

// Minimum spacing of a document's background jobs, and how soon the interface should run
// its autosave step again while the recovery copy is behind.
inline constexpr double kAutosaveSpacing = 0.5;
inline constexpr double kAutosaveRecheck = 0.3;
// How long the interface thread waits for a job in flight before it gives up for now.
inline constexpr std::chrono::milliseconds kPendingSaveWait{5000};

}  // namespace bw
