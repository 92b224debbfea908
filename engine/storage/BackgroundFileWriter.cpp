/*
 * Makes file contents in the background and writes them in the order they were submitted, through
 * one Pool that ThePool builds on first use. With threads, workers encode side by side and then
 * take turns at the disk by sequence number; without them, a hook after each frame works through
 * the queue in time slices. Both pools collect failures as text, which LogFailures takes out and
 * logs after the frame or at the end of WaitIdle. The public methods at the bottom adapt producers
 * and steps to whichever Pool is compiled in.
 */
#include "engine/storage/BackgroundFileWriter.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Statics.h"
#include "engine/storage/AtomicFile.h"

namespace engine {

namespace {

#ifndef TIKO_NO_THREADS
// The sequence is the job's turn at the disk: it may write once committed_ has reached that
// number.
struct Job {
    uint64_t sequence;
    std::string path;
    BackgroundFileWriter::Producer produce;
    BackgroundFileWriter::Written written;
};

class Pool {
  public:
    Pool() {
        // hardware_concurrency may return 0 when the count is unknown, which the clamp turns into
        // 2 workers; a machine reporting 16 gets 6.
        const unsigned n = std::clamp(std::thread::hardware_concurrency(), 2u, 6u);
        for (unsigned i = 0; i < n; ++i) workers_.emplace_back([this] { Run(); });
    }
    ~Pool() {
        {
            // Set under the lock, so that a worker between testing its condition and falling
            // asleep cannot miss the wake-up. Workers leave only once the queue is empty, so files
            // already submitted are still written before the joins return.
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (auto& w : workers_) w.join();
    }

    void Submit(std::string path, BackgroundFileWriter::Producer produce,
                BackgroundFileWriter::Written written) {
        {
            // The number is taken under the same lock as the push, so queue order and sequence
            // order agree; the turns in Run depend on that.
            std::lock_guard lock(mutex_);
            queue_.push_back(
                {submitted_++, std::move(path), std::move(produce), std::move(written)});
        }
        wake_.notify_one();
    }
    void WaitIdle() {
        std::unique_lock lock(mutex_);
        // A job counts as committed only after its callback has returned, so a callback must not
        // call WaitIdle: it would wait for itself. Files submitted during the wait extend it.
        changed_.wait(lock, [this] { return committed_ == submitted_; });
    }
    int pending() {
        std::lock_guard lock(mutex_);
        return static_cast<int>(submitted_ - committed_);
    }
    std::vector<std::string> TakeFailures() {
        std::lock_guard lock(mutex_);
        return std::exchange(failures_, {});
    }

  private:
    void Run() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                // An empty queue here means the pool is stopping; while jobs remain, stopping_
                // alone does not end the worker.
                if (queue_.empty()) return;
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            std::vector<uint8_t> bytes;
            std::string error;
            try {
                bytes = job.produce();
            } catch (const std::exception& e) {
                error = e.what();
            }
            // What the producer held (a mapped read-back) goes back as soon as it is encoded.
            job.produce = nullptr;
            // Jobs leave the queue in order, so the oldest unwritten one is always held by a
            // worker and this wait ends.
            std::unique_lock lock(mutex_);
            // If jobs 0, 1 and 2 are being encoded and 2 is ready first, its worker sleeps here
            // until committed_ is 2, that is, until 0 and 1 have been dealt with.
            changed_.wait(lock, [&] { return committed_ == job.sequence; });
            // Unlocked for the disk write and the callback, so others can submit and take jobs
            // meanwhile. Writes still cannot overlap, because committed_ stays at this job's
            // number until the end.
            lock.unlock();
            if (bytes.empty()) {
                if (error.empty()) error = "nothing to write";
            } else {
                AtomicFile::WriteQuietly(job.path, bytes.data(), bytes.size(), error);
            }
            // Runs on the worker thread, before the job is counted as committed; later files wait
            // until it returns.
            if (job.written) job.written(error.empty());
            lock.lock();
            // A producer's error lacks the path, so it is added here; the text from WriteQuietly
            // already names it.
            if (!error.empty())
                failures_.push_back(bytes.empty() ? "Couldn't save " + job.path + ": " + error
                                                  : error);
            // Failed jobs advance the count too, or every later one would wait for ever.
            ++committed_;
            lock.unlock();
            // Workers waiting for different turns and callers of WaitIdle share changed_, so
            // waking just one could pick a thread whose condition is still false.
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, changed_;
    std::deque<Job> queue_;
    uint64_t submitted_ = 0, committed_ = 0;
    std::vector<std::string> failures_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

Pool& ThePool() {
    static Pool pool;
    // A static initialiser, so the hook and the reset are registered once, however often the pool
    // is asked for.
    static bool hooked = [] {
        PlayerLoop::AddHook(FramePhase::AfterFrame, [] { BackgroundFileWriter::LogFailures(); });
        RegisterStaticReset(&pool, [] {
            pool.WaitIdle();
            pool.TakeFailures();
        });
        return true;
    }();
    (void)hooked;
    return pool;
}

#else  // TIKO_NO_THREADS

// The main thread's share of the work after each frame; the rest waits for the next one.
constexpr double kSliceMs = 8.0;

class Pool {
  public:
    void SubmitSteps(std::string path, BackgroundFileWriter::Steps steps,
                     BackgroundFileWriter::Written written) {
        queue_.push_back({std::move(path), std::move(steps), std::move(written), {}});
    }
    // Works on the oldest file until the slice is used up (or everything, for WaitIdle).
    void Work(bool all) {
        const auto start = std::chrono::steady_clock::now();
        while (!queue_.empty()) {
            // The reference stays good even if a step submits another file: push_back on a deque
            // does not move its elements.
            Job& job = queue_.front();
            bool done = false;
            std::string error;
            try {
                // An unfinished job stays at the front with its partial bytes and carries on from
                // there at the next call.
                done = job.steps(job.bytes);
            } catch (const std::exception& e) {
                done = true;
                // Drops the partial bytes, so that the test below reports a failure instead of
                // writing half a file.
                job.bytes.clear();
                error = e.what();
            }
            if (done) {
                bool ok = false;
                if (job.bytes.empty()) {
                    failures_.push_back("Couldn't save " + job.path + ": " +
                                        (error.empty() ? "nothing to write" : error));
                } else if (!AtomicFile::WriteQuietly(job.path, job.bytes.data(), job.bytes.size(),
                                                     error)) {
                    failures_.push_back(error);
                } else {
                    ok = true;
                }
                // Moved out before the pop destroys the job. With the job already gone, the
                // callback can submit more files or call WaitIdle without meeting it again.
                BackgroundFileWriter::Written written = std::move(job.written);
                queue_.pop_front();
                if (written) written(ok);
            }
            const std::chrono::duration<double, std::milli> spent =
                std::chrono::steady_clock::now() - start;
            // Time is checked between steps, so a slice can overrun: steps of 3 ms each stop after
            // the third, at 9 ms. At least one step runs per frame, so a slow one cannot stall the
            // queue.
            if (!all) longestSliceMs = std::max(longestSliceMs, spent.count());
            if (!all && spent.count() >= kSliceMs) return;
        }
    }
    double longestSliceMs = 0.0;
    void WaitIdle() { Work(true); }
    int pending() const { return static_cast<int>(queue_.size()); }
    std::vector<std::string> TakeFailures() { return std::exchange(failures_, {}); }

  private:
    struct Job {
        std::string path;
        BackgroundFileWriter::Steps steps;
        BackgroundFileWriter::Written written;
        std::vector<uint8_t> bytes;
    };
    std::deque<Job> queue_;
    std::vector<std::string> failures_;
};

Pool& ThePool() {
    static Pool pool;
    static bool hooked = [] {
        PlayerLoop::AddHook(FramePhase::AfterFrame, [] {
            pool.Work(false);
            BackgroundFileWriter::LogFailures();
        });
        RegisterStaticReset(&pool, [] {
            // Finishes the queued files whatever the time, then discards their failures so that
            // they are not logged after the reset.
            pool.WaitIdle();
            pool.TakeFailures();
        });
        return true;
    }();
    (void)hooked;
    return pool;
}

#endif

}  // namespace

#ifndef TIKO_NO_THREADS
void BackgroundFileWriter::Submit(std::string path, Producer produce, Written written) {
    ThePool().Submit(std::move(path), std::move(produce), std::move(written));
}

double BackgroundFileWriter::longestSliceMs(bool) {
    return 0.0;
}

// A worker has no frame to keep short, so the steps simply run to the end as one producer.
void BackgroundFileWriter::SubmitSteps(std::string path, Steps steps, Written written) {
    ThePool().Submit(
        std::move(path),
        [steps = std::move(steps)]() mutable {
            std::vector<uint8_t> bytes;
            while (!steps(bytes)) {
            }
            return bytes;
        },
        std::move(written));
}
#else
// The whole producer becomes a single step, which the time slice cannot interrupt; long work is
// better given to SubmitSteps.
void BackgroundFileWriter::Submit(std::string path, Producer produce, Written written) {
    ThePool().SubmitSteps(
        std::move(path),
        [produce = std::move(produce)](std::vector<uint8_t>& out) {
            out = produce();
            return true;
        },
        std::move(written));
}

void BackgroundFileWriter::SubmitSteps(std::string path, Steps steps, Written written) {
    ThePool().SubmitSteps(std::move(path), std::move(steps), std::move(written));
}

double BackgroundFileWriter::longestSliceMs(bool reset) {
    const double longest = ThePool().longestSliceMs;
    if (reset) ThePool().longestSliceMs = 0.0;
    return longest;
}
#endif

void BackgroundFileWriter::WaitIdle() {
    ThePool().WaitIdle();
    LogFailures();
}

int BackgroundFileWriter::pending() {
    return ThePool().pending();
}

void BackgroundFileWriter::LogFailures() {
    // The list is taken out of the pool first, so each failure is logged once and no pool lock is
    // held while logging.
    for (const std::string& f : ThePool().TakeFailures()) Log::Error(f);
}

}  // namespace engine
