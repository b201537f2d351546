#include "core/formats/save_worker.h"

#include <memory>

#include "core/formats/atomic_file.h"
#include "core/formats/notebook_writer.h"

namespace bw {

Status write_notebook_file(const SaveSnapshot& snap, const std::filesystem::path& path, SaveCache& cache) {
    Result<std::vector<uint8_t>> bytes = write_notebook_container(snap, cache);
    if (!bytes) return std::move(bytes).take_error();
    return write_file_atomically(path, *bytes);
}

SaveJobRunner make_notebook_runner() {
    // Unchanged layers and images are not converted or encoded again from one job to the next.
    auto cache = std::make_shared<SaveCache>(new_save_cache());
    return [cache](const SaveJob& job) -> std::optional<std::string> {
        if (Status written = write_notebook_file(job.snapshot, job.path, *cache); !written) return written.error();
        return std::nullopt;
    };
}

void save_worker_main(Receiver<SaveJob> jobs, Sender<SaveResult> results, SaveJobRunner run) {
    while (std::optional<SaveJob> job = jobs.recv()) {
        SaveResult result{job->path, job->marker, job->fingerprint, run(*job)};
        job.reset();  // the snapshot's shared pixels are let go before waiting again
        if (!results.send(std::move(result))) break;
    }
}

std::string thread_name_prefix(std::string_view text, size_t max_bytes) {
    if (text.size() <= max_bytes) return std::string(text);
    size_t n = max_bytes;
    // Step back over continuation bytes so that the cut falls before a lead byte.
    while (n > 0 && (static_cast<uint8_t>(text[n]) & 0xC0) == 0x80) --n;
    return std::string(text.substr(0, n));
}

}  // namespace bw
