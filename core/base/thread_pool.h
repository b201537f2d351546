// A small process-wide pool of worker threads for splitting one job into parallel pieces
// (encoding the images of a save, flattening rows). Callers wait for their own pieces.
#pragma once

#include <cstddef>
#include <functional>

namespace bw {

// Runs fn(i) for every i in 0..count-1 on the pool and the calling thread; returns when all
// are done. With one core, or a count of 1, runs inline. A piece that throws (running out of
// memory, say) does not stop the others; once all are done the first exception is thrown
// again in the caller, so that the caller's own handler sees it.
void parallel_for(size_t count, const std::function<void(size_t)>& fn);

// Splits 0..count-1 into bands of at least `min_band` items (about four per thread) and runs
// fn(begin, end) for each on the pool; returns when all are done.
void parallel_bands(size_t count, size_t min_band, const std::function<void(size_t, size_t)>& fn);

// Number of threads that parallel_for may use, the caller included.
size_t pool_concurrency();

}  // namespace bw
